#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/soft_timer.h"
#include "doublestrip/ds_defaults.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/link_core.h"
#include "doublestrip/link_seams.h"
#include "doublestrip/master_hand_out.h"
#include "doublestrip/partner_serving.h"
#include "doublestrip/presence.h"

// The double-strip link of one strip, in both roles. A partner ("available") listens and serves
// the bouts a master hands it (`PartnerServing`); a master ("master only") connects to its chosen
// partner, hands out one bout at a time and takes each result back (`MasterHandOut`). Both talk
// over the one connection and share the link's flags (`LinkCore`); this controller owns them, the
// operator's choices and the presence datagrams that tell the strips of one port who can serve,
// and hands each connection event and message to the role the strip is in. The window only shows
// this and forwards the operator's choices.
namespace kaq::doublestrip {

class LinkController final : public QObject, Connection::Events, PresenceSockets::Events {
    Q_OBJECT
public:
    // Run as ProtocolMs gives it (core/protocol_time.h), as the table's forgetting is.
    static constexpr std::int64_t kBeaconMs = 10000;
    static constexpr std::int64_t kAnswerMs = PartnerServing::kAnswerMs;

    LinkController(StripSide& side, Connection& connection, PresenceSockets& presence, const QStringList& namedStrips,
                   QObject* parent = nullptr);
    ~LinkController() override;

    const LinkState& State() const { return core_.State(); }
    const Choices& CurrentChoices() const { return core_.Chosen(); }
    const StripTable& Strips() const { return strips_; }
    Lamp CurrentLamp() const { return core_.CurrentLamp(); }

    // --- set-up ---
    // At start-up: the presence sockets on the default port, the saved choices, then the listener.
    void Load(const DSDefaultsRead& defaults);
    DSDefaults Defaults() const;
    void SetMasterOnly(bool master);
    void SetUseDoubleStrip(bool use);
    void SetAutoChoice(bool automatic);
    void SetPort(const QString& text);
    void SelectPartner(const QString& name);
    void SetPartnerListFocused(bool focused) { core_.Chosen().PartnerListFocused = focused; }
    // May the strip offer itself? Not with a tournament link or a competition running.
    bool SlaveAllowed() const;
    // May the master connect ("Do it!")?
    bool DoItAllowed() const;
    // "Do it!": the master connects to its partner, or drops the link when "Use a Double Strip"
    // is cleared. An attempt the partner does not take is the operator's to hear of.
    void DoIt();
    // The automatic partner choice.
    void NearestStrip();
    // Whether the master links again by itself to the partner a lost link or a restart left
    // (LinkState::RelinkTo) once that partner offers itself; false while the operator's choices
    // keep it from linking. With no competition on the strip, only a partner that may keep the
    // result of a bout recorded here is linked to, to be told so.
    bool RelinkAllowed() const;
    // Sets the lamp from the connection; a connection in a broken state is closed.
    Lamp ShowConxState() { return core_.ShowConxState(); }

    // --- lifecycle ---
    // Offers the strip as a double strip when it may: available, no competition, no tournament
    // link, not serving. A port that cannot be listened on is tried again every second.
    void StartListener() { serving_.Offer(); }
    // The strip stops offering itself (a tournament link was turned on): a listening socket is
    // closed, so no master connects meanwhile; a bout being served stays.
    void Withdraw() { serving_.Withdraw(); }
    // The double-strip part of Clear All: the partner told to stop, the flags down, the strip
    // offered again as set up.
    void ClearAll();
    // The end of the program: the three sockets closed, nothing sent.
    void Shutdown();
    // What the strip keeps for a master through a restart: the bout open here, the result not taken.
    KeptForMaster Kept() const;
    // master: the bouts of hand-outs a link lost, whose result a partner may still bring (pool rows,
    // or bouts of the tableau in use).
    std::vector<int> BoutsAway() const { return hand_.BoutsAway(); }
    // What was kept came back with the saved status (a restart). No master is linked: a bout served
    // is kept, as when the link drops, and the strip offers itself once it is final; a result goes
    // to its master once that master links to this strip again. Only a pool or tableau bout is
    // served; with any other competition restored, no bout is held.
    void KeepRestored(const KeptForMaster& kept);
    // The organiser answered for the result kept here (entered it on the master by hand): it is
    // sent no more, and a hand-out its master made meanwhile is taken up.
    void ForgetKeptResult() { serving_.ForgetKeptResult(); }
    // The organiser says the kept result's master is now on the other host it linked from.
    void TakeMasterElsewhere() { serving_.TakeMasterElsewhere(); }

    // --- master ---
    BoutCompletedAnswer MasterBoutCompleted(bool masterHasBout, bool boutLeftBeside) {
        return hand_.BoutCompleted(masterHasBout, boutLeftBeside);
    }
    void MasterTableauBoutCompleted() { hand_.TableauBoutCompleted(); }
    void MasterCompetitionFinished(bool tableauFollows) { hand_.CompetitionFinished(tableauFollows); }
    // A competition was put on this strip: the hand-outs it made for the one before are over.
    void CompetitionBegins() { hand_.CompetitionBegins(); }
    void EndHandOut() { hand_.EndHandOut(); }
    void SetMasterWaits(bool waits) { core_.State().MasterWaits = waits; }

    // --- partner ---
    // "Make Final" on the partner: the result goes back to the master.
    void ReportResult() { serving_.ReportResult(); }

    // Presence beacon tick and expiry (every 10 s on its own timer).
    void Beacon();

signals:
    void Changed();

private:
    bool ConnectionRequested() override;
    void LinkTaken() override;
    void Connected() override;
    void Received(const QByteArray& bytes) override;
    void Dropped() override;
    void DatagramArrived(const QByteArray& datagram, const QString& fromAddress) override;
    // `name` offers itself from `fromAddress`: a master links again to the partner it lost, on that
    // partner's own host.
    void RelinkIfDue(const QString& name, const QString& fromAddress);
    // The master connects to the partner chosen, at `address`.
    void Connect(const QString& address);
    // One message to the role the strip is in.
    void Dispatch(const Message& message);

    PresenceSockets& presence_;
    StripTable strips_;
    LinkCore core_;
    MasterHandOut hand_{core_};
    PartnerServing serving_{core_};
    SoftTimer beacon_;
    // master: a link made with no competition to hand out from waits this long for the result its
    // partner may keep
    SoftTimer answersWait_;
    // the partner the operator's "Do it!" is connecting to, until the attempt is settled
    QString asked_;
    // lines of a later version the status held: saved again as they came
    QStringList aside_;
};

}  // namespace kaq::doublestrip
