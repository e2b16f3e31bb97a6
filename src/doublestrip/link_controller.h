#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <set>

#include "core/soft_timer.h"
#include "doublestrip/ds_defaults.h"
#include "doublestrip/ds_stream.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/link_seams.h"
#include "doublestrip/presence.h"

// The double-strip link of one strip, in both roles. A partner ("available") listens and serves
// the bouts a master hands it; a master ("master only") connects to its chosen partner, hands out
// one bout at a time and takes each result back. Presence datagrams tell the strips of one port
// who can serve. The window only shows this and forwards the operator's choices.
namespace kaq::doublestrip {

// The window's choices.
struct Choices {
    bool MasterOnly = false;  // optMaster; else optSlave (available as a double strip)
    bool UseDoubleStrip = false;
    bool AutoChoice = true;
    QString Port = QStringLiteral("50110");
    QString Partner = kNoPartner;     // the partner list's choice
    bool PartnerListFocused = false;  // the operator is picking: no automatic choice meanwhile
};

inline const QString kNoMoreBouts = QStringLiteral("No more double strip bouts");
inline const QString kNoBout = QStringLiteral("None");

// The link flags and the hand-out state.
struct LinkState {
    bool Available = false;
    bool LinkActive = false;
    bool Serving = false;
    QString PartnerStrip;  // master: the partner connected
    QString TargetStrip;   // the strip the last "DSToDo" named
    QString MasterStrip;   // partner: the master served
    QString Token;
    int RightPosition = 0;  // master: the bout out on the partner, 0 none
    int LeftPosition = 0;
    int BoutNumber = 0;    // pool row of it, from 1
    int DEBoutNumber = 0;  // tableau bout of it; 8 or 9 when none was left
    QString BoutText;
    bool NoMoreBouts = false;
    bool WaitsForMaster = false;  // pool: the partner waits for the master's bout to end
    bool MasterWaits = false;     // pool: the master has no bout until the partner's result
    bool BoutOpen = false;        // partner: a bout is served and not yet final or stopped
    // partner: a result fenced here that its master has not taken yet, kept from Make Final until
    // the master takes it or the organiser answers
    std::optional<DoneMessage> KeptResult;
    bool KeptRefused = false;  // its master answered that it will not take it
    // It went to its master over the link that served its bout, and that link still has a few
    // seconds to answer before the master is treated as lost; not shown meanwhile.
    bool KeptUnconfirmed = false;
    // The last routine notice of the hand-out. The double strip shows none: the lamp and the
    // sheets are what the operator sees.
    QString Notice;
};

// What a master's completed bout means for its sheet.
struct BoutCompletedAnswer {
    bool Wait = false;          // no bout here until the partner's result comes back
    bool HandOutEnded = false;  // no bout is left for the partner beside this strip's
};

// The connection lamp.
enum class Lamp { Black, Yellow, Green, Red };
unsigned LampColour(Lamp lamp);  // Windows colour value

class LinkController final : public QObject, Connection::Events, PresenceSockets::Events {
    Q_OBJECT
public:
    static constexpr std::int64_t kBeaconMs = 10000;
    static constexpr std::int64_t kDisconnectMs = 3000;
    // A master that has not answered a result this long after it was sent is treated as lost.
    static constexpr std::int64_t kAnswerMs = 5000;
    // A port held by another socket of the machine (any outgoing connection may borrow it for a
    // while) is tried again this often until the strip listens.
    static constexpr std::int64_t kListenRetryMs = 1000;
    static constexpr int kWeaponSound = 7;
    static constexpr int kMessageSound = 11;

    LinkController(StripSide& side, Connection& connection, PresenceSockets& presence, const QStringList& namedStrips,
                   QObject* parent = nullptr);
    ~LinkController() override;

    const LinkState& State() const { return state_; }
    const Choices& CurrentChoices() const { return choices_; }
    const StripTable& Strips() const { return strips_; }
    Lamp CurrentLamp() const { return lamp_; }

    // --- set-up ---
    // At start-up: the presence sockets on the default port, the saved choices, then the listener.
    void Load(const DSDefaultsRead& defaults);
    DSDefaults Defaults() const;
    void SetMasterOnly(bool master);
    void SetUseDoubleStrip(bool use);
    void SetAutoChoice(bool automatic);
    void SetPort(const QString& text);
    void SelectPartner(const QString& name);
    void SetPartnerListFocused(bool focused) { choices_.PartnerListFocused = focused; }
    // May the strip offer itself? Not with a tournament link or a competition running.
    bool SlaveAllowed() const;
    // May the master connect ("Do it!")?
    bool DoItAllowed() const;
    // "Do it!": the master connects to its partner, or drops the link when "Use a Double Strip"
    // is cleared.
    void DoIt();
    // The automatic partner choice.
    void NearestStrip();
    // Sets the lamp from the connection; a connection in a broken state is closed.
    Lamp ShowConxState();

    // --- lifecycle ---
    // Offers the strip as a double strip when it may: available, no competition, no tournament
    // link, not serving. A port that cannot be listened on is tried again every second.
    void StartListener();
    // The strip stops offering itself (a tournament link was turned on): a listening socket is
    // closed, so no master connects meanwhile; a bout being served stays.
    void Withdraw();
    // The double-strip part of Clear All: the partner told to stop, the flags down, the strip
    // offered again as set up.
    void ClearAll();
    // The end of the program: the three sockets closed, nothing sent.
    void Shutdown();
    // What the strip keeps for a master through a restart: the bout open here, the result not taken.
    KeptForMaster Kept() const;
    // master: the bouts of hand-outs a link lost, whose result a partner may still bring (pool rows,
    // or bouts of the tableau in use).
    std::vector<int> BoutsAway() const;
    // What was kept came back with the saved status (a restart). No master is linked: a bout served
    // is kept, as when the link drops, and the strip offers itself once it is final; a result goes
    // to its master once that master links to this strip again. Only a pool or tableau bout is
    // served; with any other competition restored, no bout is held.
    void KeepRestored(const KeptForMaster& kept);
    // The organiser answered for the result kept here (entered it on the master by hand): it is
    // sent no more, and a hand-out its master made meanwhile is taken up.
    void ForgetKeptResult();

    // --- master ---
    void SendDoubleStripBout();
    // The master's sheet recorded a bout and chose its next one (`masterHasBout`); `boutLeftBeside`:
    // an open bout shares no fencer with it. A partner waiting for a bout gets one; a master with
    // nothing to fence waits; with nothing left for the partner the hand-out ends.
    BoutCompletedAnswer MasterBoutCompleted(bool masterHasBout, bool boutLeftBeside);
    // The master's tableau recorded a bout and put its next one up: a partner left without a bout
    // is handed one if one is free now.
    void MasterTableauBoutCompleted();
    // The master's competition is over: the partner is told to stop, unless a tableau follows,
    // whose first bout it is handed.
    void MasterCompetitionFinished(bool tableauFollows);
    // The master ends the hand-out; the link is closed after the partner's last result.
    void EndHandOut();
    // Tells the partner to stop and ends the link (the master's competition is over).
    void StopPartner();
    void SetWaitsForMaster(bool waits) { state_.WaitsForMaster = waits; }
    void SetMasterWaits(bool waits) { state_.MasterWaits = waits; }
    // The master's bout flow found no bout left for the partner beside its own.
    void SetNoMoreBouts(bool none) { state_.NoMoreBouts = none; }

    // --- partner ---
    // "Make Final" on the partner: the result goes back to the master.
    void ReportResult();

    // Presence beacon tick and expiry (every 10 s on its own timer).
    void Beacon();

signals:
    void Changed();

private:
    bool ConnectionRequested() override;
    void Accepted() override;
    void Connected() override;
    void Received(const QByteArray& bytes) override;
    void Dropped() override;
    void DatagramArrived(const QByteArray& datagram, const QString& fromAddress) override;

    void Handle(const Message& message);
    void HandleDone(const DoneMessage& done);
    // A result that is not for the bout out, sent first on a link (a partner's kept result): taken
    // for a hand-out the link lost while its bout is still open and fenced nowhere else, and
    // answered either way.
    void HandleLateDone(const DoneMessage& done);
    // Why the bout of a lost hand-out can no longer take a partner's result; empty when it can.
    QString LateFault(const DoneMessage& done) const;
    // master: the hand-outs whose result may still come, and those whose result was taken.
    HandOutsKept HandOutsToKeep() const;
    // master: the bouts a partner linked anew may hold a result for, passed over by the first
    // hand-out on the link (pool rows or tableau bouts).
    std::vector<int> BoutsHeldBack() const;
    // master: the bouts of the hand-outs lost to `partner`, or to any partner.
    std::vector<int> LostBouts(const std::optional<QString>& partner) const;
    // After a result taken: the next bout goes out, or the link ends when the hand-out has.
    void HandOutNext();
    void HandleAck(const AckMessage& ack);
    void HandleStop(const StopMessage& stop);
    void HandleToDo(const ToDoMessage& todo);
    // partner: the kept result waits for its master's answer.
    bool AwaitsAnswer() const { return state_.KeptResult && !state_.KeptRefused; }
    // partner: reads `message` as its master's answer for the kept result; false when it refused
    // it, and nothing more of the message is to be done.
    bool TakeAnswer(const Message& message);
    // partner: its master's answer for the kept result, `taken` or not.
    void KeptResultAnswered(bool taken);
    // partner: the link that served the bout brought no answer for its result in time.
    void AnswerOverdue();
    // partner: the link is gone or replaced; a result sent over it is kept for the next.
    void LeaveLink();
    void SendText(const QString& text);
    void DSMessageBox(const QString& text) { state_.Notice = text; }
    void SendStop();
    void DisconnectTimeout();
    std::optional<quint16> Port() const;
    std::optional<doublestrip::Pick> ChooseBout();
    // A pool, DE or team match of this strip's own, not a bout served for a master.
    bool HasCompetitionOfItsOwn() const;
    void Emit() { emit Changed(); }

    StripSide& side_;
    Connection& connection_;
    PresenceSockets& presence_;
    StripTable strips_;
    StreamReader reader_;
    Choices choices_;
    LinkState state_;
    Lamp lamp_ = Lamp::Black;
    std::set<QString> usedTokens_;  // master: hand-outs whose result was taken
    // master: the bouts a link lost while they were out (or a restart), by their hand-outs' tokens
    std::map<QString, HandOut> lost_;
    // master: nothing has come yet on this link, where a partner sends the result it kept
    bool firstOnLink_ = false;
    // partner: a hand-out its master made while the kept result waited for the master's answer
    std::optional<ToDoMessage> deferredToDo_;
    // partner: the kept result went over the link now open as its bout's result
    bool keptSentOnLink_ = false;
    // partner: that link brought no answer in time; it stays open beside the listener
    bool linkOverdue_ = false;
    // master: the bout out, its fencers as the partner read them
    HandOut out_;
    // partner: the hand-out of the bout served, and of the result kept
    std::optional<ToDoMessage> served_;
    std::optional<ToDoMessage> keptHandOut_;
    SoftTimer beacon_;
    SoftTimer disconnect_;
    SoftTimer listenRetry_;
    SoftTimer answerDue_;
};

}  // namespace kaq::doublestrip
