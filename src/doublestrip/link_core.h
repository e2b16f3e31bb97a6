#pragma once
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "doublestrip/ds_stream.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/link_seams.h"
#include "doublestrip/presence.h"

// What both roles of a strip's double-strip link share: the operator's choices, the link's flags,
// and the one connection between master and partner with the reader of its stream and its lamp.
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
    // master: the host of the partner linked
    QString PartnerHost;
    // master: the partner a lost link or a restart left bouts or results with, and its host (empty
    // when not known); linked again once it offers itself from that host
    QString RelinkTo;
    QString RelinkHost;
    // master: only answers are owed to it (HandOutsKept::Owed), the competition they were of over:
    // it is linked again for them while no competition is on the strip; with one on, the operator's
    // "Do it!" links to it, and they go first there
    bool RelinkForAnswers = false;
    QString TargetStrip;  // the strip the last "DSToDo" named
    QString MasterStrip;  // partner: the master served
    // partner: where the bout served lies on its master, as the master said ("T16", bout 3; no
    // bout, 0, when it did not say)
    QString MasterTableau;
    int MasterBout = 0;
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
    // The peer linked now has shown that it reads more than the four kinds.
    bool PeerReadsMore = false;
    // partner: the results fenced here that their masters have not taken yet, each kept from Make
    // Final until its master takes it or the organiser answers. The first is the one sent or
    // answered for now, or the one its master's link is awaited for; those not yet delivered come
    // before those kept unseen, and those a master refused last.
    std::vector<ResultKept> Kept;
    // The first result kept went over the link now open and its master's answer is due there: it is
    // not asked about meanwhile.
    bool KeptUnconfirmed = false;
    // A link naming the master of a result kept comes from another host than the one that handed
    // the bout out: that host, and the token of that result, until the organiser says whether the
    // master is there now.
    QString MasterElsewhere;
    QString ElsewhereToken;
    // The last routine notice of the hand-out. The double strip shows none: the lamp and the
    // sheets are what the operator sees.
    QString Notice;
};

// The result kept that the organiser is asked about, if any: the one a link from another host
// names, else the first kept in sight (neither kept unseen nor awaiting its master's answer).
const ResultKept* AskedAbout(const LinkState& s);
// The other results kept in sight, named beneath it.
std::vector<ResultKept> AlsoInSight(const LinkState& s);

// The connection lamp.
enum class Lamp { Black, Yellow, Green, Red };
unsigned LampColour(Lamp lamp);  // Windows colour value

// The state both roles act on, and the connection they talk over. The link controller owns it;
// the master's hand-out and the partner's serving each change it through their own steps.
class LinkCore final : public QObject {
    Q_OBJECT
public:
    LinkCore(StripSide& side, Connection& connection) : side_(side), connection_(connection) {}

    StripSide& Side() const { return side_; }
    Connection& Wire() const { return connection_; }
    LinkState& State() { return state_; }
    const LinkState& State() const { return state_; }
    Choices& Chosen() { return choices_; }
    const Choices& Chosen() const { return choices_; }
    Lamp CurrentLamp() const { return lamp_; }
    void SetLamp(Lamp lamp) { lamp_ = lamp; }

    // The port chosen, when it is one the link may use.
    std::optional<quint16> Port() const;
    // One message; false when there is no connection to carry it.
    bool Send(const QString& text);
    // The link and the listener close; a message half read goes with them.
    void Close();
    // The link closes, a listener stays; a message half read goes with the link.
    void CloseLink();
    // A message half read is forgotten: what comes next is of another link.
    void ForgetStream() {
        reader_.Clear();
        ++linkNumber_;
        state_.PeerReadsMore = false;
    }
    void Feed(const QByteArray& bytes) { reader_.Feed(bytes); }
    // The messages complete so far, those that do not read passed over. What only a peer reading
    // more than the four kinds says comes in the same write after a message of the four; it is
    // put before that message, so that what it tells of its sender holds when the message is
    // handled.
    std::vector<Message> TakeMessages();
    // Counts the links: a message taken from one link is not handled once another began (or the
    // link closed).
    int LinkNumber() const { return linkNumber_; }
    // Sets the lamp from the connection; a connection in a broken state is closed.
    Lamp ShowConxState();
    // The routine notice of the hand-out (see LinkState::Notice).
    void DSMessageBox(const QString& text) { state_.Notice = text; }
    void Emit() { emit Changed(); }

signals:
    void Changed();

private:
    StripSide& side_;
    Connection& connection_;
    StreamReader reader_;
    int linkNumber_ = 0;
    Choices choices_;
    LinkState state_;
    Lamp lamp_ = Lamp::Black;
};

}  // namespace kaq::doublestrip
