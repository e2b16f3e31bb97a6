#pragma once
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/competition_sheets.h"
#include "core/vocabulary.h"

// One competition mode's sheet (pool, DE, team) as the competition sheets' dispatcher reaches it.
// Each sheet registers itself for its mode; the dispatcher forwards to the sheet of the mode in
// use, and a mode with no sheet gets these defaults: nothing shown, nothing to complete.
class QWidget;

namespace kaq {
struct StatusRecord;
struct StatusFileContent;
struct FencerRecord;
struct PoolData;
struct DEData;
struct TeamData;
}  // namespace kaq

namespace kaq::competition {

// Where the tournament link stood when a finished bout was reset: off, waiting for its next
// assignment (it hears nothing), or told that the bout ended.
enum class LinkAtReset { Off, Waiting, Told };

// A team match's relay as the tournament link reads it to take an assignment up.
struct RelaySides {
    bool TeamSidesSwapped = false;  // team A fences on the scoreboard's left
    bool TeamNumbersSwitched = false;
    QStringList WrittenRelayOrder;  // as CustomTeamOrder.kaq writes it (sides not swapped); empty: the usual
};

// Which team has a reserve in for one bout.
struct TeamSubstitutions {
    bool TeamA = false;
    bool TeamB = false;
};

// A competition's tables as a sheet reads the results it recorded in them: the strip's own, or
// those a status file holds.
struct RecordedTables {
    const std::array<FencerRecord, 16>& Fencers;
    const PoolData& Pool;
    const DEData& DE;
    const TeamData& Team;
    bool TeamSidesSwapped = false;  // team A fences on the scoreboard's left

    // The id the competitors' table gives fencer `number` (from 1); empty for no such fencer.
    QString IdOf(int number) const;
};
// The strip's tables as they stand.
RecordedTables TablesOnStrip();
// The tables `status` holds.
RecordedTables TablesOf(const StatusFileContent& status);

// The result a sheet recorded for one match of the tournament link's list, the match's right
// fencer first: the two fencers' ids as the competitors' table has them (empty where it has none),
// their scores, and who won (neither, where the sheet records a match with no winner).
struct RecordedResult {
    QString RightId, LeftId;
    int RightScore = 0, LeftScore = 0;
    bool RightWon = false, LeftWon = false;

    bool operator==(const RecordedResult&) const = default;
};

class ModeSheet {
public:
    virtual ~ModeSheet() = default;

    // Its windows made hidden at start-up, and destroyed at the end.
    virtual void Preload() {}
    virtual void Unload() {}
    // A new competition of this mode, from the competition as it stands: its fencers and the
    // counts it was started with (a pool spans Counts().PoolSize slots).
    virtual void SetUpNew() {}
    // A competition status of this mode was read: its tables taken from it, before the set-up.
    virtual void TakeRestoredTables(const StatusFileContent& /*content*/) {}
    // After a competition status was restored: set up from the restored tables; it clears
    // RestoringStatus once activated. The default has nothing to activate and clears it at once.
    virtual void SetUpRestored();
    // The restored bout goes back to the sides it was shown on (a team match keeps its own).
    virtual bool RestoresShownSides() { return false; }
    // Fencing has begun in this mode, as its counts tell (the board's scores and clock aside).
    virtual bool Begun() { return false; }
    // The bout this mode fences under `format` and how its clock runs: every mode has its own, so
    // a sheet must say it.
    virtual BoutFormat BoutFormatUnder(const FormatOptions& format) = 0;
    virtual void Show() {}
    virtual void Hide() {}
    virtual bool Visible() { return false; }
    // The windows the board brings forward after its own when this mode is in use.
    virtual SheetWindows WindowsToRaise() { return {}; }
    // Records the finished bout, shows the next one and clears the board for it.
    virtual void CompleteBout() {}
    // The board after a reset of a finished bout, before the tournament link hears of its end:
    // a team match's goes on to its next relay bout; the others stay as the reset left them.
    virtual void MoveBoardOn() {}
    // What a reset of a finished bout completes in this mode (the board is un-flipped then, and
    // the tournament link has had its part as `link` tells).
    virtual void AnswerBoutReset(LinkAtReset /*link*/) {}
    // The skip key; the default only lets go of the keys.
    virtual void SkipBout();
    virtual UpNextLines UpNext() { return {}; }
    // The bouts still to fence, as the network remotes show it.
    virtual int BoutsToGo() { return 0; }
    // The tournament link's assignment, its bout named and its end acknowledged (see
    // CompetitionSheets).
    virtual void ShowAssignment(const QString& /*referee*/, const QString& /*startTime*/, const QString& /*tableau*/) {}
    virtual void ShowSheetForLinkBout() {}
    virtual void AnswerEndAcknowledged() {}
    virtual void ShowCorrectedName(int /*fencer*/) {}
    // What the tournament link imports or reports of a team match; a mode without relays has no
    // scores to take, fences on the usual sides and order, and substitutes no one.
    virtual void TakeImportedTeamScores(std::optional<int> /*teamA*/, std::optional<int> /*teamB*/) {}
    virtual RelaySides TeamRelaySides() { return {}; }
    virtual TeamSubstitutions Substitutions() const { return {}; }
    // The bouts the tournament software says were fenced before an import, onto the sheet and into
    // its counts; a mode without such bouts has nothing to fill.
    virtual void FillFromFencedBouts() {}
    // The result this mode recorded in `tables` for match `match` (from 0) of the tournament link's
    // list, as the link's walk lists them (a pool's bout of its order, a tableau's one bout, a team's
    // relay); none while it records none. Every mode records its own: a sheet must say it, or the
    // link would tell an end its sheet has taken back, or withdraw one it holds.
    virtual std::optional<RecordedResult> ResultOf(const RecordedTables& tables, int match) const = 0;
    // The status record's fields this sheet owns.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}
    // Clear All: the sheet and its competition emptied.
    virtual void Clear() {}
    // A new competitor list: the results this mode keeps zeroed (the tables themselves stay).
    virtual void ClearResults() {}
};

// The team match's sheet adds the relay order, which clearing loads afresh.
class TeamSheet : public ModeSheet {
public:
    // The relay order, from CustomTeamOrder.kaq or the usual order.
    virtual void LoadTeamOrder() {}
};

namespace registry {
// One tag per sheet class: a sheet is registered with its class's tag, and handed out as that
// class only to who asks for it by the same tag.
template <typename Sheet>
inline constexpr char kClassTag = 0;
void Register(CompetitionMode mode, ModeSheet* sheet, const void* tag);
void RegisterTeam(TeamSheet* sheet, const void* tag);
ModeSheet* Find(const void* tag);
}  // namespace registry

// `sheet` answers for `mode` from now on. It must outlive its use. The order of registration and
// of the dispatcher's installation does not matter.
template <typename Sheet>
void RegisterModeSheet(CompetitionMode mode, Sheet* sheet) {
    static_assert(std::is_base_of_v<ModeSheet, Sheet>);
    registry::Register(mode, sheet, &registry::kClassTag<Sheet>);
}
// No sheet answers for `mode` from now on.
inline void RegisterModeSheet(CompetitionMode mode, std::nullptr_t) {
    registry::Register(mode, nullptr, nullptr);
}
// Registers the team's sheet for the team mode and for loading the relay order.
template <typename Sheet>
void RegisterTeamSheet(Sheet* sheet) {
    static_assert(std::is_base_of_v<TeamSheet, Sheet>);
    registry::RegisterTeam(sheet, &registry::kClassTag<Sheet>);
}
inline void RegisterTeamSheet(std::nullptr_t) {
    registry::RegisterTeam(nullptr, nullptr);
}

// The sheet registered for `mode`, null when none.
ModeSheet* SheetFor(CompetitionMode mode);
// The result the sheet of `mode` recorded in `tables` for match `match` of the link's list; none
// without a sheet for the mode.
std::optional<RecordedResult> ResultRecorded(CompetitionMode mode, const RecordedTables& tables, int match);
// The sheet of the mode on the strip, null when none answers for it (a single bout).
ModeSheet* SheetInUse();
// Every registered sheet, in the modes' order.
const std::vector<ModeSheet*>& RegisteredSheets();
TeamSheet* RegisteredTeamSheet();
// The sheet registered as a `Sheet` (a later folder's own class, with all its operations), null
// while none is.
template <typename Sheet>
Sheet* Registered() {
    return static_cast<Sheet*>(registry::Find(&registry::kClassTag<Sheet>));
}

}  // namespace kaq::competition
