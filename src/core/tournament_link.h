#pragma once
#include <QString>

#include "core/bout_change.h"
#include "core/provider.h"

// What the rest of the program asks of the link to the tournament software and its DE bout key
// pad, which are built after it. The link installs its own; the defaults are a strip with the
// link off.
namespace kaq {

struct StatusRecord;
struct StatusFileContent;

// The match the tournament software assigned to this strip, as the video replay is told it.
struct AssignedMatch {
    QString Competition;
    QString Phase;
    QString PoolTableau;
    QString Match;
};

// Where the link to the tournament software stands: off, waiting for an assignment, stepping the
// server to the match on the strip, or with the assignment on the strip (its match fenced, halted
// or paused while the assignment was being taken up).
enum class LinkState { Off, Waiting, Sync, Active, Fencing, Halted, Paused };

// The partner strip's marks on the two fencers of a bout it fenced for this strip.
struct PartnerResultMarks {
    bool RightWithdrawn = false, RightBlackCard = false, LeftWithdrawn = false, LeftBlackCard = false;
};

class TournamentLink {
public:
    virtual ~TournamentLink() = default;

    virtual bool On() { return false; }
    virtual bool ProtocolOn() { return false; }
    virtual LinkState State() { return LinkState::Off; }
    // No assignment is on the strip: the reports of the bout are held back.
    bool WaitingForAssignment() { return State() == LinkState::Waiting; }
    // The server is being stepped to the match on the strip.
    bool SteppingTheServer() { return State() == LinkState::Sync; }
    // The configuration screen's mode boxes changed: the link takes the mode they show.
    virtual void ApplyMode() {}
    // "Begin": asks the server for the assignment it named, when there is one to ask for.
    virtual void Begin() {}
    // One report of the given kind to the tournament software.
    virtual void SendInfo(char /*kind*/) {}
    // The bout changed in a part the tournament software hears; `by` made the change, and `report`
    // says what the report makes of it.
    virtual void BoutChanged(ChangeSender /*by*/, LinkReport /*report*/) {}
    // The assignment on this strip; read only while the link is on.
    virtual AssignedMatch Match() { return {}; }

    // Loads a FencingTime pool file (.pfti): its fencers and its bout order. False when it was
    // not loaded; nothing has changed then.
    virtual bool ImportPoolFile(const QString& /*path*/) { return false; }

    // --- the matches of an assignment (a pool's bouts, a tableau's, a team match's) ---
    // Whether match `index` (0-based) of the assignment is to be fenced on this strip; its
    // fencers still to start are marked as started. False: it is decided elsewhere.
    virtual bool TakeUpMatch(int /*index*/) { return true; }
    // Match `index` becomes the match on the strip; its referee as the sheet shows him.
    virtual QString PutMatchOnStrip(int /*index*/) { return {}; }
    // Brings the tournament software to match `index` of the assignment (none outside it).
    virtual void SyncToMatch(int /*index*/) {}
    // Pool bout `bout` (its row of the order, from 1) was fenced on the partner strip and is in
    // the sheet: its end goes to the tournament software, which is brought to its match first.
    virtual void ReportPartnerResult(int /*bout*/, const PartnerResultMarks& /*marks*/) {}
    // Asks for the next match, after a bout fenced without the Cyrano protocol.
    virtual void SendNext() {}
    // Back on the sheet under the Cyrano protocol: the software steps back one match.
    virtual void StepBack() {}
    // Waits for the next assignment; `forgetPair` also forgets the last pair taken up, so that
    // an assignment naming any pair is taken up again.
    virtual void AwaitAssignment(bool /*forgetPair*/) {}
    // The sheet's matches are over: waits for the next assignment (its lamp yellow), reports the
    // final state and writes the end log.
    virtual void EndAssignment() {}
    // The assignment's text on the configuration window.
    virtual QString AssignmentText() { return {}; }
    // The FencingTime identifiers of the loaded match (a pool, a tableau), for its results file.
    virtual QString TournamentId();
    virtual QString EventId();
    virtual QString MatchId();
    // The bout line of the last FencingTime DE assignment, as the table of 8 shows it.
    virtual QString FencingTimeDEBout() { return {}; }

    // The traffic monitor (the last message sent and the last taken in), brought up without
    // taking the focus.
    virtual void ShowTrafficMonitor() {}

    // --- the DE bout key pad ---
    virtual void ShowKeyPad() {}
    virtual bool KeyPadVisible() { return false; }
    virtual bool KeyPadButtonEnabled() { return false; }
    // Hides the key pad and keeps it from popping up by itself for tournament messages.
    virtual void DismissKeyPad() {}
    // The FencingTime link's socket is connected.
    virtual bool FencingTimeConnected() { return false; }
    // An assignment like the last one completed here is no longer taken as already complete.
    virtual void ForgetCompletedAssignment() {}

    // --- the saved status ---
    // The link's fields of the status record: its mode and state and the tournament's
    // identifiers. The restore also ticks the mode box the saved mode gives.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}
    // The sheet of a restored status has taken its tables back (the restore's last step): what the
    // link told of a bout they no longer record was taken back with them (a Back, an undo).
    virtual void TablesRestored() {}
    // Why the link's kept record in `status` cannot be what this link saved (damaged: a text that
    // does not read as what the link keeps there, a result no board could end with or that its
    // recorded bout contradicts); empty when it can. A status holding such a record is refused as
    // a damaged file is.
    virtual QString StatusFault(const StatusFileContent& /*status*/) { return {}; }

    // --- shutdown ---
    virtual void WriteEndLog() {}
    virtual void Close() {}
};

inline TournamentLink& Link() {
    return Provider<TournamentLink>::Get();
}

}  // namespace kaq
