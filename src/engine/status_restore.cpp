/*
 * Rebuilds the live state and the board from SavedStatus(). ShowRestoredStatus hands the bout
 * fields to ApplyBoutState with the sides un-flipped, then passes the record on to the
 * competition, repeater, strip, sheets, double strip, link and settings. The bout format comes
 * after these because it edits the format options and pool limit they leave, and the whole board
 * is raised last. RestoredView() is one object shared for the whole run, holding what other
 * windows take from a restore.
 */
#include "engine/status_restore.h"

#include <optional>

#include "core/competition_sheets.h"
#include "core/double_strip.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/touch_limit.h"
#include "core/tournament_link.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/scoreboard_view.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"

namespace kaq::engine {
namespace {

// Border and shot-clock look for a P-clock state. State 0 resets them and brings the logo back; 1
// and 2 change the border alone, to yellow or red, so the other fields stay as they were. Any
// other state changes no field, yet the shot clock is still redrawn.
void ShowPClockMarks(int state) {
    BoutViewState& view = BoutView();
    switch (state) {
    case 0:
        view.NonCombatBorder = WinRgb(64, 64, 64);
        view.ShotClockVisible = false;
        view.ShotClockColour = kWhite;
        view.LogoVisible = true;
        break;
    case 1: view.NonCombatBorder = WinRgb(255, 255, 0); break;
    case 2: view.NonCombatBorder = WinRgb(255, 0, 0); break;
    default: break;
    }
    View().ShowShotClock();
}

// How a restored bout type shows: its format caption, whether P-cards apply, and the format
// options of the configuration window it stands for.
struct RestoredFormat {
    BoutType boutType;
    const char* caption;
    bool nonCombat;
    FormatKind kind;
    std::optional<DeFormat> de;
    std::optional<TeamFormat> team;
};

// SingleBout has no row: its caption is empty and its P-cards depend on the number of periods, so
// ShowBoutFormat handles it apart. A type without a row takes nothing from this table.
constexpr RestoredFormat kRestoredFormats[] = {
    {BoutType::Pool, "Pool", false, FormatKind::Pool, {}, {}},
    {BoutType::DeThreePeriods, "DE: 3 Periods", true, FormatKind::DirectElimination, DeFormat::ThreePeriods, {}},
    {BoutType::DeTwoPeriods, "DE: 2 Periods", true, FormatKind::DirectElimination, DeFormat::TwoPeriods, {}},
    {BoutType::DeBestOf3, "DE: Best 2 of 3", false, FormatKind::DirectElimination, DeFormat::BestOf3, {}},
    {BoutType::TeamRelay, "Team: Relay", true, FormatKind::Team, {}, TeamFormat::Relay},
    {BoutType::TeamNineBouts, "Team: 5 of 9", false, FormatKind::Team, {}, TeamFormat::NineBouts},
    {BoutType::DeYouth10, "DE: Youth 10", true, FormatKind::DirectElimination, DeFormat::Youth10, {}},
};

// Starts from the current options, so an argument left out keeps its value: choosing Pool changes
// the kind and leaves the DE and team choices alone.
void SelectFormat(FormatKind kind, std::optional<DeFormat> de = {}, std::optional<TeamFormat> team = {}) {
    FormatOptions format = Settings().Format();
    format.Kind = kind;
    if (de) format.De = *de;
    if (team) format.Team = *team;
    Settings().SetFormat(format);
}

void ShowBoutFormat(const StatusRecord& s) {
    auto& view = BoutView();
    auto& restored = RestoredView();
    auto& bout = Bout();
    restored.MatchLabelsShown = false;
    if (s.BoutType == BoutType::SingleBout) {
        restored.FormatText.clear();
        view.NonCombatEnabled = s.PeriodCount > 1;
        SelectFormat(FormatKind::Pool);
        bool numeric = false;
        // For a single bout the limit comes from the stored default and replaces the one
        // ShowRestoredStatus took from the record. Text that is empty, not a whole number or
        // refused by IsPoolLimit gives 5.
        const int pool = Defaults().DefaultSettings[21].trimmed().toInt(&numeric);
        Parameters().PoolMaxScore = numeric && IsPoolLimit(pool) ? pool : 5;
        TimeDefaults().PoolMaxScore = Parameters().PoolMaxScore;
    }
    for (const RestoredFormat& f : kRestoredFormats) {
        if (f.boutType != s.BoutType) continue;
        restored.FormatText = QString::fromUtf8(f.caption);
        view.NonCombatEnabled = f.nonCombat;
        SelectFormat(f.kind, f.de, f.team);
    }
    if (s.BoutType == BoutType::DeBestOf3) {
        bout.MatchLeft = s.BestOf3WinsLeft;
        bout.MatchRight = s.BestOf3WinsRight;
        restored.MatchLabelsShown = true;
    }
    if (s.BoutType == BoutType::TeamNineBouts) {
        // Has to follow the table loop, which has just set the caption for 5 of 9.
        if (s.FenceAll9 == 1) restored.FormatText = QStringLiteral("Team: All 9");
        // Unswapped, team B stands on the left: with A on 4 and B on 3 the counters read 3 and 4;
        // swapped, they read 4 and 3.
        bout.MatchLeft = s.TeamSidesSwapped ? s.TeamAScore : s.TeamBScore;
        bout.MatchRight = s.TeamSidesSwapped ? s.TeamBScore : s.TeamAScore;
        restored.MatchLabelsShown = true;
    }
    View().ShowScores();
    View().ShowRestoredFormat(restored.FormatText, restored.MatchLabelsShown);
}

}  // namespace

RestoredBoardView& RestoredView() {
    static RestoredBoardView view;
    return view;
}

// Reads the clock as it stands at the call, so it must run while the clock still holds its
// start-up values.
void PutFactoryBout(StatusRecord& status) {
    BestOf3UndoRecord cleared;
    cleared.TimeLeftMs = static_cast<std::int32_t>(Clock().TimeLeftMs);
    Bout().BestOf3Undo = cleared;
    status.TimeLeftMs = static_cast<std::int32_t>(Clock().TimeLeftMs);
    status.TimeLeftAtStartMs = static_cast<std::int32_t>(Clock().TimeLeftAtStartMs);
    status.BestOf3Undo = cleared;
}

void ShowRestoredStatus(bool withLink) {
    // A copy, so a step below that changes SavedStatus() cannot mix new values into this restore.
    const StatusRecord s = SavedStatus();
    auto& bout = Bout();
    bout.UnresetAvailable = false;

    // The record holds the sides as displayed; the board is built with them un-flipped.
    const bool flip = s.SidesFlipped;
    BoutStatusRecord b;
    b.PeriodCount = s.PeriodCount;
    b.CurrentPeriod = s.CurrentPeriod;
    b.BoutOver = s.BoutOver;
    b.PriorityMinute = s.PriorityMinute;
    b.ScoreLeftText = flip ? s.ScoreRightText : s.ScoreLeftText;
    b.ScoreRightText = flip ? s.ScoreLeftText : s.ScoreRightText;
    b.CardLeft = flip ? s.CardRight : s.CardLeft;
    b.CardRight = flip ? s.CardLeft : s.CardRight;
    b.PriorityLeft = flip ? s.PriorityRight : s.PriorityLeft;
    b.PriorityRight = flip ? s.PriorityLeft : s.PriorityRight;
    // P-cards belong to a fencer like the cards; the flip moves them too.
    b.PCardLeft = flip ? s.PCardRight : s.PCardLeft;
    b.PCardRight = flip ? s.PCardLeft : s.PCardRight;
    b.TimeLeftMs = s.TimeLeftMs;
    b.TimeLeftAtStartMs = s.TimeLeftAtStartMs;
    b.Weapon = s.Weapon;
    // The sides are already swapped back: a flipped save of 3 to 5 is 5 to 3 here, and a flag left
    // true would describe it as still flipped.
    b.SidesFlipped = false;
    b.PClockState = s.PClockState;
    b.PClockMarkMs = s.PClockMarkMs;
    ApplyBoutState(b);

    auto& competition = Competition();
    // A pool or a tableau has no relay on, whatever Clear All left in a save of an earlier version.
    const bool relayless =
        s.CompetitionMode == CompetitionMode::Pool || s.CompetitionMode == CompetitionMode::DirectElimination;
    competition.TeamBout = relayless ? 0 : s.TeamBout;

    RepeaterPortSettings& ports = RepeaterPorts();
    ports.UseLptRepeater = s.LptRepeaterOn != 0;
    // Text that does not parse keeps the current port. The port is set before the zero goes out,
    // or the zero would reach the old one.
    if (const auto port = ParseHexPort(s.LptPortText)) ports.LptPort = *port;
    if (ports.UseLptRepeater) Out32(ports.LptPort, 0);
    Input().RestoreStatus(s);

    QString strip = s.StripName;
    if (strip.startsWith('#')) strip = strip.mid(1).trimmed();
    // The same strip (an undo, a Back) keeps the number text the operator's last choice left.
    if (strip.trimmed() != Defaults().StripName) SetStripChoice(strip.trimmed());

    competition.FencerCount = s.FencerCount;
    competition.CompetitionMode = s.CompetitionMode;
    competition.BoutType = s.BoutType;
    competition.TeamRelay = s.BoutType == BoutType::TeamRelay;
    bout.BestOf3Decided = s.BestOf3Decided;
    bout.BestOf3Undo = s.BestOf3Undo;
    if (IsPoolLimit(s.PoolMaxScore)) Parameters().PoolMaxScore = s.PoolMaxScore;
    Sheets().RestoreStatus(s);
    DoubleStripLink().RestoreStatus(s);

    // Set even when withLink is false, which holds back only the link's own state.
    RestoredView().Links = LinkBoxesFor(s.CyranoOn, s.CyranoProtocolOn);
    if (withLink) Link().RestoreStatus(s);

    bout.BestOf3WinsLeft = s.BestOf3WinsLeft;
    bout.BestOf3WinsRight = s.BestOf3WinsRight;
    bout.BestOf3Match = s.BestOf3Match;
    Settings().RestoreStatus(s);

    ShowPClockMarks(s.PClockState);
    bout.PCardUndoPending = s.PCardUndoPending;
    bout.PCardUndo = s.PCardUndo;
    // The caption changes after ShowPClockMarks has drawn the shot clock, so it is drawn again
    // here.
    if (bout.PCardUndoPending) {
        BoutView().NonCombatCaption = QStringLiteral("Undo P Card");
        View().ShowShotClock();
    }
    View().ShowPCardIndicators();

    ShowBoutFormat(s);
    bout.UnresetAvailable = false;
    RaiseWholeBoard();
}

}  // namespace kaq::engine
