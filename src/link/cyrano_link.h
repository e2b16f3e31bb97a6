#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/bout_change.h"
#include "core/soft_timer.h"
#include "core/status_record.h"
#include "core/tournament_link.h"
#include "link/cyrano_logs.h"
#include "link/cyrano_message.h"
#include "link/kept_link.h"
#include "link/link_ports.h"
#include "link/link_state.h"
#include "link/unanswered.h"

// The link to the tournament software, without a window: the link modes and their watchdogs,
// the reports of the bout (INFO, the end message, NEXT and PREV), the receiver and its dispatch
// by link state, the collection of an assignment by walking the server, the single-bout mode,
// and the logs. The sockets come in through link_ports.h; time is the program's millisecond
// clock (GetMsTimer), so tests move it by hand.
namespace kaq::link {

enum class LinkMode { Local, FencingTime, Cyrano };

inline constexpr quint16 kCyranoPort = 50100;
inline constexpr quint16 kFencingTimePort = 50712;
// The link's watchdogs at their full length; each runs as ProtocolMs gives it (core/protocol_time.h).
inline constexpr std::int64_t kSilentOffMs = 41000;
inline constexpr std::int64_t kLostCommFirstMs = 16000;
inline constexpr std::int64_t kLostCommMs = 11000;
// Kept at its length: no test waits for it, and a loaded machine may be slow to tell a connection.
inline constexpr std::int64_t kFencingTimeConnectMs = 3000;
// An end message, NEXT or PREV the server has not answered goes again after this.
inline constexpr std::int64_t kResendMs = 5000;
inline constexpr int kMaxMatchIndex = 120;

// Windows colour values of the link's lamp and heartbeat label.
inline constexpr unsigned kGreen = 65280;
inline constexpr unsigned kRed = 255;
inline constexpr unsigned kYellow = 65535;
inline constexpr unsigned kBlack = 0;
inline constexpr unsigned kOrange = 33023;  // the socket failed and was bound again

// What the traffic monitor counts of the datagrams that came in.
struct TrafficCounts {
    int Taken = 0;       // EFP1 messages read (they number the monitor's lines)
    int NotEfp1 = 0;     // no "EFP1" at characters 2 to 5
    int NoSections = 0;  // no "%" at all
    int TooLong = 0;     // a section beyond 32,767 characters
    int Foreign = 0;     // from another host than the server, or this link's own come back
    int LinkOff = 0;     // arrived while no link mode was on
    int SocketErrors = 0;
    int Dropped() const { return NotEfp1 + NoSections + TooLong + Foreign; }
};

// The assignment as the server named it, each value as text.
struct AssignmentValues {
    QString EventID, Phase, Round, Match, PoolNumber, PoolTableau, Type, RefereeID, RefereeName, RefereeNation;
    QString TournamentID, PoolID;
    QString FTDEBout;  // the bout line of the last FencingTime DE assignment
};

struct LinkData {
    LinkData() = default;
    LinkData(const LinkData&) = default;
    // Out of line and untraced: a reset copies the whole state, some two hundred texts, from a
    // fresh one; the fuzzer learns nothing from that copy's compares and counters.
    LinkData& operator=(const LinkData&);

    bool CyranoOn = false;
    bool CyranoProtocolOn = false;
    LinkState CyranoState = LinkState::Off;
    LinkMode Mode = LinkMode::Local;

    CyranoRecord CyranoMatch;  // the message last taken in, as the receiver and the walk read it
    CyranoRecord LastReport;   // the match as the last INFO named it, with the bout as it then stood
    CyranoRecord CyranoDisp;   // the last DISP
    CyranoRecord CyranoReceived;
    CyranoRecord CyranoStepMatch;  // the match the walk last stepped from
    CyranoRecord CyranoCompletedAssignment;
    std::array<QString, 2> CyranoFencerIds;  // 0 the left fencer's Id, 1 the right's
    CollectStep CyranoCollectState = CollectStep::None;
    int CyranoMatchCount = 0;
    QString LastCyranoWeapon;

    bool AssignmentReady = false;
    bool AssignedBoutComplete = false;
    bool AssignmentLoaded = false;
    int AssignedTeamBout = 0;
    QString LastAssignmentKey;
    AssignmentValues Assignment;

    QString FTHost;  // sender of the last datagram
    bool FTLinkEnabled = true;
    QString ServerHost;  // the server heard since the mode was chosen; empty: any sender
    // The server whose place ServerHost took when it fell quiet; empty while none did.
    QString FormerServer;
    QString SendTo;  // where messages go: the server last heard

    // A bout fenced on the partner strip whose end message waits for its match on the server: the
    // end as its result was recorded.
    int DSCyranoBout = 0;
    std::optional<CyranoRecord> DSCyranoEnd;
    bool DSCyranoPending = false;

    EndLists Lists;
    TrafficCounts Traffic;
    QString ToFT;       // the traffic monitor's box of the last message sent
    QByteArray FromFT;  // the last message taken, as it came: the monitor shows it as FromFTText
};

// The traffic monitor's box of the last message taken: its number, then its text.
QString FromFTText(const LinkData& d);

// The match the server named last (its last DISP); before any, the message last taken in.
const CyranoRecord& LastNamedMatch(const LinkData& d);
// The match the strip reported last; before any report, the match the server named last.
const CyranoRecord& ReportedMatch(const LinkData& d);

// The referee of a match: its name formatted, then as the sheets show him (new_competition.h).
QString RefereeText(const CyranoRecord& match);

// The report of the bout on the strip, and whether it names the pair on the board (the pair the
// link remembers as the last it reported).
struct FilledRecord {
    CyranoRecord Record;
    bool NamesBoardPair = false;
};

class CyranoLink : public QObject {
    Q_OBJECT
public:
    CyranoLink(CyranoSocket& socket, FencingTimeSocket& fencingTime);

    LinkData& Data() { return d_; }
    const LinkData& Data() const { return d_; }
    // Local time for the logs (tests fix it).
    void SetWallClock(std::function<QDateTime()> now) { wallClock_ = std::move(now); }

    // --- modes and their watchdogs ---
    // The configuration screen's mode boxes changed: the link takes the mode they show.
    void ApplyModeBoxes();
    // "Begin": with the socket open, an assignment ready and its bout not complete, sends the
    // full NEXT once.
    void Begin();
    // The port the server listens on: the CyranoServerPort setting, 1..65535, else 50100.
    static quint16 ServerPort();

    // --- reporting ---
    // The report of the bout on the strip: the match as the server last named it, filled from
    // the bout as it stands. It reads only.
    FilledRecord FillCyranoRecord() const;
    // An INFO "F" asked for while a hold is on waits for the hold's end; "E" goes at once.
    void SendCyranoInfo(char kind);
    // The server asked (a HELLO): the INFO "F" goes even when it tells only the bout whose end
    // went already.
    void AnswerWithInfo();
    // A bout put on the strip again (a step back, a walk's match put on it) is reported from the
    // board again, not as its end told it.
    void ForgetEndedBout() { ended_.reset(); }
    // `end` went: it is the bout told, and the bout told until then one of the bouts ended before.
    void EndWent(const CyranoRecord& end);
    // The bout `disp` names as an end that went told it, the last or one before, as its sheet
    // records it now; none when no end of it went.
    std::optional<CyranoRecord> EndTold(const CyranoRecord& disp) const;
    // `match` is put on the strip: the bout told is forgotten when it is that bout. Another bout
    // leaves it told, for the server that looks back at it.
    void PutOnStrip(const CyranoRecord& match);
    // What the link owes its server and knows of it (kept_link.h), as the status keeps it: each end
    // as the competition's sheet records its bout now (an end goes before the sheet records its
    // bout; a bout the match list no longer holds is another competition's: its end stands as it
    // last went).
    KeptLink Kept() const;
    // An undo (the sheet's Back, any restore that is not the start) has put the sheets' tables
    // back: an end told of a bout the list holds and the tables no longer record was taken back
    // with it, and is neither owed nor told any more. The caller saves the status it restored.
    void WithdrawTakenBack();
    // The status's record taken up, with the competition of `mode` on the strip. The start takes it
    // whole: the end owed goes again until its server answers, to that server alone, and the bout
    // it told is told as it ended. Any restore (an undo too) takes up the bout the strip was
    // reporting, whose match the server named last.
    void TakeUpKept(const KeptLink& kept, bool startingUp, CompetitionMode mode);
    // The status was saved with `kept`.
    void KeptSaved(const KeptLink& kept) { keptSaved_ = kept; }
    // The bout changed in a part the server hears. The link's own change waits for the answer
    // its handling gives; the strip's goes at once.
    void BoutChanged(ChangeSender by, LinkReport report);
    // The link goes back to waiting, where no INFO goes: a report held for the bout goes now.
    void SendHeldInfo();
    // While one datagram, reply or import puts its bout on the strip in several steps, the
    // bout's changes are the link's own and its INFO "F" reports are held: the server is told
    // the bout once, when it is whole. The report goes when the outermost scope ends, filled from
    // the board as it then stands, unless the same text already went meanwhile (a PREV sends
    // its INFO at once, so does a change the strip made while the operator was asked something).
    class OwnChanges {
    public:
        explicit OwnChanges(CyranoLink& link);
        ~OwnChanges();
        OwnChanges(const OwnChanges&) = delete;
        OwnChanges& operator=(const OwnChanges&) = delete;

    private:
        CyranoLink& link_;
        ChangesMadeBy sender_{ChangeSender::Link};
    };
    void SendCyranoNext(CyranoRecord& rec);
    void SendCyranoPrev(CyranoRecord& rec);
    // The sheet's Back took the bout on the strip back (its end was withdrawn as the undo was
    // restored): the server is stepped back from `from`. Under the protocol the server's answer
    // that names the bout taken back is that bout on the strip, not a pair already taken that
    // leaves the strip waiting.
    void StepBack(CyranoRecord from);
    void SyncCyranoMatch(const CyranoRecord& rec, const QString& matchNo);
    // The end message of pool bout `bout` (1-based) fenced on the partner strip; it goes out once
    // the server shows that match.
    void SendDSResultToCyrano(int bout, const PartnerResultMarks& marks);
    // A NEXT or PREV is on its way: the server has not answered it with a DISP yet.
    bool StepUnanswered() const { return step_.Waiting(); }

    // --- receiving ---
    void OnDatagram(const QByteArray& datagram, const QString& sender);
    // A datagram of this link's own came back to its socket: dropped, counted as foreign.
    void OnOwnEcho();
    // The socket failed: it is closed and bound again, and the lamp shows it.
    void OnSocketError();
    // The FencingTime connection came up or failed.
    void FencingTimeSettled();
    // The FencingTime connection came up or went down: the Key Pad button follows it.
    void FencingTimeConnectionChanged();

    // --- assignments ---
    void GetAllCyranoData();
    // Under the Cyrano protocol each DISP is the bout to show: `onStrip` is the match the server
    // named for the bout the strip reports, none while it waits for an assignment.
    void GetSingleCyrano(const std::optional<CyranoRecord>& onStrip);

    // --- logs ---
    void WriteCyranoEndLog();

    // The link's whole state back to a fresh start (tests, factory reset).
    void Reset();

signals:
    // The monitor's boxes or counts changed.
    void trafficChanged();

private:
    void Heard();
    void SilentTooLong();
    // The first host heard since the mode was chosen or the server fell quiet is the server; one
    // other than the server that fell quiet takes its place, and the end owed goes to it.
    void TakeServer(const QString& host);
    void LostComm();
    void Process(const QByteArray& datagram, const QString& sender);
    void Dispatch(const QString& command);
    void WaitingHello();
    void AssignmentCheck();
    void PopUpKeyPad();
    void SyncAnswer(const QString& command);
    void ActiveAnswer(const QString& command);
    // False when it went nowhere (no host to send to).
    bool SendText(const QString& text);
    // A message still unanswered, again, while the link is on; false when it went nowhere.
    bool Resend(const QByteArray& bytes);
    // The text of end message `end` as its bout is recorded now (on the sides it went with).
    QString EndText(const CyranoRecord& end) const;
    // The end owed, again, as its bout is recorded now.
    void ResendEnd(const CyranoRecord& end);
    // The start-up is over: a strip that reports a bout speaks first, the bout as it stands and the
    // end it owes, to the server it had.
    void StartedUp();
    // The INFO of `kind` filled from the board, and its sending.
    struct Report {
        QString Text;
        CyranoRecord Message;         // the message the text is, each fencer on the side shown
        CyranoRecord Named;           // the match it names, each fencer on his own side
        bool OfFinishedBout = false;  // it tells the bout whose end went, nothing new
        QString Stopwatch;            // the time it tells
    };
    Report InfoText(char kind);
    void SendReport(char kind, const Report& report);
    void SendInfoText(const QString& text);
    // End message `end` goes, owed to the server it goes to.
    void SendEnd(const CyranoRecord& end);
    void SendInfoNow(char kind);
    void ReleaseInfo();
    void ShowToFT(const QString& text);
    void AppendEnded(const QString& text, const QString& where);
    void WaitAgain();
    void AssignmentComplete(const CyranoRecord& header);
    bool TooManyMatches();
    void ApplyServerClock(const CyranoRecord& match);
    void ShowAssignmentOnSheets(bool single);
    void ApplyWeapon(const QString& letter);
    bool StartCollection();
    // How the walk and a single bout differ as they put the kind an assignment names on the strip.
    struct KindTakeUp {
        bool DEPeriodsFromRound = false;        // the walk's first DISP names the DE's periods in its round
        std::optional<BoutType> RelayBoutType;  // a single bout is a relay bout before its format is
        int AssignedRelay = 0;                  // the relay the strip is assigned, by the take-up's count
    };
    // The mode and format of `kind`, and the configuration screen's caption, before its data comes.
    void TakeUpKind(CompetitionMode kind, const QString& round, const KindTakeUp& how);
    // The steps of GetAllCyranoData: true when the next step follows at once.
    bool CollectInit();
    bool CollectRewind(const CyranoRecord& answer);
    bool CollectFastForward(const CyranoRecord& answer);
    bool CollectStart(const CyranoRecord& answer);
    bool CollectSync(const CyranoRecord& answer);
    void CollectDone();
    void TeamWalkFailed(const CyranoRecord& answer);
    void EndMarks(CyranoRecord& r);
    void TakeUpRelayFencers(const CyranoRecord& rec);
    // What a DISP under the Cyrano protocol names, as the link takes it.
    enum class ShownBout {
        Ended,          // the bout whose end message went last: answered as that end told it
        Finished,       // a bout whose end went while the strip has another: answered so, that one left as it is
        OnStrip,        // the bout on the strip: TakeBoutAgain
        MovedTo,        // another relay of the team match on the strip: TakeUpBout adds it
        NewAssignment,  // anything else: TakeUpBout puts the kind it names on the strip
    };
    ShownBout Classify(const CyranoRecord& disp, const std::optional<CyranoRecord>& onStrip) const;
    void TakeBoutAgain(const CyranoRecord& disp);
    // The bout `disp` names, told as its end told it, whatever the board has on it now.
    void TellEndedBout(const CyranoRecord& disp);
    void TakeUpBout(const CyranoRecord& disp, bool newAssignment);
    void ShowServerValues(const CyranoRecord& disp);
    void BoutTakenUp(const CyranoRecord& disp, bool showSheet);
    void SetBoardScores(const CyranoRecord& r, int limit = 99);
    // The link reports a bout the server named: it is not waiting for an assignment (nor was when
    // the server fell silent) and walks no assignment.
    bool ReportsABout() const;
    // The end message about to go is owed to the server it goes to until that server answers: the
    // resend slot holds the match it names, and the status keeps it before it leaves, so that a
    // strip killed as it leaves still owes it.
    void OweEnd(const CyranoRecord& end);
    // A message handled changed the record the status keeps: the status is saved.
    void SaveIfKeptChanged();
    void SetLamp(unsigned colour);
    quint16 SendPort();

    CyranoSocket& socket_;
    FencingTimeSocket& fencingTime_;
    LinkData d_;
    std::function<QDateTime()> wallClock_;
    SoftTimer timer1_;
    SoftTimer lostComm_;
    SoftTimer ftConnect_;
    // The end message of a bout, until the server answers it (each fencer on the side the board
    // showed him on); and beside it, never overwritten by the end, the last NEXT or PREV, until a
    // DISP answers it. Both due at once, the end goes first.
    Unanswered<CyranoRecord> owedEnd_;
    Unanswered<QByteArray> step_;
    QString weaponCaption_;  // the caption the last weapon change gave the assignment
    // ServerPort() as read by the first send since the link was made or last switched off: the
    // settings file is not read again for every datagram sent.
    std::optional<quint16> serverPort_;
    bool ftWaiting_ = false;
    // The walk set out again from the assignment of one stopped halfway: the server's first
    // answer shows where that walk left it, not a step back from the assignment.
    bool walkResumed_ = false;
    bool beginSent_ = false;         // Begin's NEXT went, and no DISP has answered it yet
    bool backSent_ = false;          // a Back's PREV went under the protocol, and no DISP has answered it yet
    bool walkAnswersBegin_ = false;  // the walk sets out from the DISP that answered Begin's NEXT
    int infoHolds_ = 0;              // OwnChanges scopes open
    bool infoWanted_ = false;        // an INFO "F" was asked for while held
    QString infoSentHeld_;           // the last INFO sent while held
    QString infoState_;              // the bout's state the last INFO carried, kept while the link is off
    QString stopwatchTold_;          // the time the last INFO told the server
    bool answerWanted_ = false;      // the INFO asked for answers the server
    // The bout whose end message went last, as it named it (each fencer on his own side).
    std::optional<CyranoRecord> ended_;
    // The bouts whose ends went before it, the oldest first, one a match: the server may look back
    // at any of them while the strip fences another.
    std::vector<CyranoRecord> endedBefore_;
    bool endGone_ = false;  // the end owed has gone out to its host since it was made
    QString endHost_;       // the host the end message owed went to
    SoftTimer afterStart_;  // armed by a start that took the record up: StartedUp
    QString quietServer_;   // the server that fell quiet, until the next is heard
    KeptLink keptSaved_;    // the record as the status was last saved with it
    // The state the link had when the server fell silent: a server heard again takes it up.
    LinkState beforeOff_ = LinkState::Waiting;
    // The strip as the assignment walk found it.
    StatusFileContent beforeWalk_;
    std::deque<std::pair<QByteArray, QString>> queued_;
    // The last datagram read, in a copy of its own, and what it read as: the server repeats a
    // message until it is answered, and a repeat is not decoded and cut up again.
    struct Reading {
        QByteArray Datagram;
        Accepted Read;
    };
    std::optional<Reading> lastRead_;
};

}  // namespace kaq::link
