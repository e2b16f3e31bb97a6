#include "engine/status_files.h"

#include <QFile>
#include <optional>

#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/settings_files.h"
#include "core/settings_windows.h"
#include "engine/bout_actions.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/scoreboard_view.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"

namespace kaq::engine {
namespace {

QString gLastNotice;
bool gWriteFailureShown = false;

void Notify(const QString& text) {
    gLastNotice = text;
    ShowToast(text, true, 10000, QStringLiteral("Saved Status"));
}

void WriteWorked() {
    gWriteFailureShown = false;
}

// The live state into the record; fields whose owners are not in this program keep the value
// they were loaded with.
void CaptureLiveStatus() {
    StatusRecord& s = SavedStatus();
    MergeBoutStatus(CurrentBoutStatus(), s);
    const auto& bout = Bout();
    const auto& competition = Competition();
    s.TeamBout = static_cast<std::int16_t>(competition.TeamBout);
    s.LptRepeaterOn = RepeaterPorts().UseLptRepeater ? 1 : 0;
    s.LptPortText = QStringLiteral("&H") + QString::number(RepeaterPorts().LptPort, 16).toUpper();
    if (!Defaults().StripName.isEmpty()) s.StripName = Defaults().StripName;
    s.FencerCount = static_cast<std::int16_t>(competition.FencerCount);
    s.CompetitionMode = competition.CompetitionMode;
    s.BoutType = competition.BoutType;
    s.BestOf3Decided = bout.BestOf3Decided;
    s.BestOf3Undo = bout.BestOf3Undo;
    s.BestOf3WinsLeft = static_cast<std::int16_t>(bout.BestOf3WinsLeft);
    s.BestOf3WinsRight = static_cast<std::int16_t>(bout.BestOf3WinsRight);
    s.BestOf3Match = static_cast<std::int16_t>(bout.BestOf3Match);
    s.PCardUndoPending = bout.PCardUndoPending;
    s.PCardUndo = bout.PCardUndo;
    s.PoolMaxScore = static_cast<std::int16_t>(Parameters().PoolMaxScore);
    s.PCardLeft = static_cast<std::int16_t>(bout.PCardLeft);
    s.PCardRight = static_cast<std::int16_t>(bout.PCardRight);
    s.Reserved2.clear();
    CompetitionData().DE.BestOf3Scores = bout.BestOf3Scores;
    Input().CaptureStatus(s);
    Settings().CaptureStatus(s);
    Sheets().CaptureStatus(s);
}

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

constexpr RestoredFormat kRestoredFormats[] = {
    {BoutType::Pool, "Pool", false, FormatKind::Pool, {}, {}},
    {BoutType::DeThreePeriods, "DE: 3 Periods", true, FormatKind::DirectElimination, DeFormat::ThreePeriods, {}},
    {BoutType::DeTwoPeriods, "DE: 2 Periods", true, FormatKind::DirectElimination, DeFormat::TwoPeriods, {}},
    {BoutType::DeBestOf3, "DE: Best 2 of 3", false, FormatKind::DirectElimination, DeFormat::BestOf3, {}},
    {BoutType::TeamRelay, "Team: Relay", true, FormatKind::Team, {}, TeamFormat::Relay},
    {BoutType::TeamNineBouts, "Team: 5 of 9", false, FormatKind::Team, {}, TeamFormat::NineBouts},
    {BoutType::DeYouth10, "DE: Youth 10", true, FormatKind::DirectElimination, DeFormat::Youth10, {}},
};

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
        const int pool = Defaults().DefaultSettings[21].trimmed().toInt(&numeric);
        Parameters().PoolMaxScore = numeric && pool >= 1 && pool <= 99 ? pool : 5;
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
        if (s.FenceAll9 == 1) restored.FormatText = QStringLiteral("Team: All 9");
        bout.MatchLeft = s.TeamSidesSwapped ? s.TeamAScore : s.TeamBScore;
        bout.MatchRight = s.TeamSidesSwapped ? s.TeamBScore : s.TeamAScore;
        restored.MatchLabelsShown = true;
    }
    View().ShowScores();
    View().ShowRestoredFormat(restored.FormatText, restored.MatchLabelsShown);
}

bool IsStatusName(const QString& name) {
    return name.compare(QStringLiteral("status"), Qt::CaseInsensitive) == 0;
}

// Start-up only: the bout of a run that did not end in order, on top of what the record holds.
void TakeCrashSnapshot() {
    QString why;
    if (RestoreBoutStatus(&why) == SnapshotTaken::Rejected)
        Notify(QStringLiteral("The crash-recovery file BoutStatus.kaq could not be read (%1); it was kept as "
                              "BoutStatus.kaq.rejected.")
                   .arg(why));
}

void ApplyCompetitionBlock(const StatusFileContent& content) {
    const StatusRecord& s = SavedStatus();
    auto& main = MainModule();
    CompetitionFiles& data = CompetitionData();
    const CompetitionMode mode = s.CompetitionMode;
    switch (mode) {
    case CompetitionMode::Pool: data.Pool = content.Pool; break;
    case CompetitionMode::DirectElimination:
        data.DE = content.DE;
        Bout().BestOf3Scores = content.DE.BestOf3Scores;
        break;
    case CompetitionMode::Team: {
        data.Team.TeamBouts = content.Team.TeamBouts;
        data.Team.RelayOrder =
            RebuildRelayOrder(content.Team.RelayOrder, s.TeamSidesSwapped, s.TeamBout, s.CyranoProtocolOn);
        if (s.CyranoProtocolOn) data.Team.RelayOrder = {"6-3", "5-1", "4-2", "6-1", "4-3", "5-2", "4-1", "6-2", "5-3"};
        break;
    }
    default: main.RestoringStatus = false; return;
    }
    Sheets().SetUpSheet(mode);
    // The board was built un-flipped; pool and DE bouts go back to the sides they were shown on.
    if ((mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination) && s.SidesFlipped) {
        Bout().SidesFlipped = false;
        FlipSides(true);
    }
}

}  // namespace

RestoredBoardView& RestoredView() {
    static RestoredBoardView view;
    return view;
}

QString LastFileNotice() {
    return gLastNotice;
}

// Told once until writing works again, so a full disk does not bury the board under notices
// at every touch.
void TellWriteFailure(const QString& file, const QString& reason) {
    if (gWriteFailureShown) return;
    gWriteFailureShown = true;
    Notify(QStringLiteral("Could not save %1 (%2). Scoring goes on.").arg(file, reason));
}

bool SaveStatus(const QString& name) {
    CaptureLiveStatus();
    if (name.isEmpty()) return true;
    QString error;
    if (!WriteStatusFile(name, &error)) {
        TellWriteFailure(StateFileName(name), error);
        return false;
    }
    WriteWorked();
    return true;
}

void SnapshotBoutStatus() {
    BoutStatusSnapshot() = CurrentBoutStatus();
    QString error;
    if (!SaveBoutStatus(&error)) {
        TellWriteFailure(StateFileName(QStringLiteral("BoutStatus")), error);
        return;
    }
    WriteWorked();
}

void LoadStatus(const QString& name, bool atStartUp) {
    auto& main = MainModule();
    const bool exists = QFile::exists(StateFilePath(name));
    if (!exists && !IsStatusName(name)) return;

    if (!QFile::exists(StateFilePath(QStringLiteral("status")))) {
        main.RestoringStatus = false;
        CaptureLiveStatus();
        if (atStartUp && RestoreBoutStatus() == SnapshotTaken::Taken) {
            ShowRestoredStatus();
        } else {
            SetPeriods();
        }
        SaveStatus(QStringLiteral("status"));
        return;
    }

    QString why;
    const auto content = ReadStatusFile(name, nullptr, &why);
    if (!content) {
        Notify(QStringLiteral("The saved status %1 could not be read (%2). The board keeps its values.")
                   .arg(StateFileName(name), why));
        if (atStartUp) {
            CaptureLiveStatus();
            if (RestoreBoutStatus() == SnapshotTaken::Taken) ShowRestoredStatus();
        }
        return;
    }

    main.RestoringStatus = true;
    SavedStatus() = content->Record;
    TimeDefaults().PoolMaxScore = content->Record.PoolMaxScore;
    Clock().HaltHistory = content->HaltHistory;
    if (atStartUp) TakeCrashSnapshot();
    ShowRestoredStatus();

    if (SavedStatus().FencerCount != 0) Competition().Fencers = content->Fencers;
    Board().SetCommandSlider(4);
    Board().FocusCommandSlider();
    if (content->CyranoMatchesRead) CompetitionData().CyranoMatches = content->CyranoMatches;
    ApplyCompetitionBlock(*content);

    // An undo or unreset puts another bout on the board: the crash copy must follow it, or a
    // crash now would bring back the bout that was just undone.
    if (!atStartUp) SnapshotBoutStatus();
}

void ShowRestoredStatus() {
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
    b.SidesFlipped = false;
    b.PClockState = s.PClockState;
    b.PClockMarkMs = s.PClockMarkMs;
    ApplyBoutState(b);

    auto& competition = Competition();
    competition.TeamBout = s.TeamBout;

    RepeaterPortSettings& ports = RepeaterPorts();
    ports.UseLptRepeater = s.LptRepeaterOn != 0;
    if (const auto port = ParseHexPort(s.LptPortText)) ports.LptPort = *port;
    if (ports.UseLptRepeater) Out32(ports.LptPort, 0);
    Input().RestoreStatus(s);

    QString strip = s.StripName;
    if (strip.startsWith('#')) strip = strip.mid(1).trimmed();
    SetStripChoice(strip.trimmed());

    competition.FencerCount = s.FencerCount;
    competition.CompetitionMode = s.CompetitionMode;
    competition.BoutType = s.BoutType;
    competition.TeamRelay = s.BoutType == BoutType::TeamRelay;
    bout.BestOf3Decided = s.BestOf3Decided;
    bout.BestOf3Undo = s.BestOf3Undo;
    if (s.PoolMaxScore >= 1 && s.PoolMaxScore <= 99) Parameters().PoolMaxScore = s.PoolMaxScore;
    Sheets().RestoreStatus(s);

    RestoredView().Links = LinkBoxesFor(s.CyranoOn, s.CyranoProtocolOn);

    bout.BestOf3WinsLeft = s.BestOf3WinsLeft;
    bout.BestOf3WinsRight = s.BestOf3WinsRight;
    bout.BestOf3Match = s.BestOf3Match;
    Settings().RestoreStatus(s);

    ShowPClockMarks(s.PClockState);
    bout.PCardUndoPending = s.PCardUndoPending;
    bout.PCardUndo = s.PCardUndo;
    if (bout.PCardUndoPending) {
        BoutView().NonCombatCaption = QStringLiteral("Undo P Card");
        View().ShowShotClock();
    }
    View().ShowPCardIndicators();

    ShowBoutFormat(s);
    bout.UnresetAvailable = false;
    for (NetRemoteMessage kind :
         {NetRemoteMessage::Scores, NetRemoteMessage::Lamps, NetRemoteMessage::Clock, NetRemoteMessage::PCards})
        Input().SendNetRemote(kind);
}

}  // namespace kaq::engine
