/*
 * Holds the state behind a dialog that starts a competition of placeholder fencers, and signals a
 * window to show it. Show notes the running mode and format, then Activate writes the selected
 * format's mode straight into the live competition. Count and type clicks adjust the choice. Done
 * erases the old competition and puts the new one on the strip, while Cancel puts the noted values
 * back; both end in Close.
 */
#include "competition/quick_setup.h"

#include <algorithm>

#include "competition/competition_state.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/status_files.h"
#include "platform/untraced.h"

namespace kaq::competition {

using settings::CompetitionFormat;
using settings::FormatOption;
using settings::TheFormat;

QString PlaceholderName(int k) {
    static const char* const kNames[kMostFencers] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
    return k >= 1 && k <= kMostFencers ? QString::fromLatin1(kNames[k - 1]) : QString();
}

KAQ_UNTRACED void QuickSetup::Reset() {
    visible_ = false;
    // Zero stands for no count clicked yet, so Activate falls back to the format's fewest.
    chosenCount_ = 0;
    typeChanged_ = false;
    focused_.clear();
    ChooseNum = QStringLiteral("8");
    CountEnabled.fill(true);
    ChangeTypeCaption = QStringLiteral("Pool");
    emit changed();
}

void QuickSetup::Focus(const QString& control) {
    focused_ = control;
    emit focusRequested(control);
}

void QuickSetup::Show() {
    // Both are noted before Activate, which overwrites the mode; CancelClicked needs the old
    // values.
    modeAtOpen_ = Competition().CompetitionMode;
    formatAtOpen_ = TheFormat().Options();
    visible_ = true;
    emit showRequested();
    Activate();
}

void QuickSetup::Activate() {
    BoardFocus().Flags.SheetOpen = true;
    BoardFocus().BoardActive = false;
    const CompetitionFormat& f = TheFormat();
    auto& competition = Competition();
    // Raises the shown number to the format's minimum but leaves chosenCount_ alone: after a click
    // on 4, a team match shows 6, and stepping on to a pool shows 4 again.
    auto atLeast = [this](int fewest) { ChooseNum = QString::number(chosenCount_ < fewest ? fewest : chosenCount_); };
    if (f.Selected(FormatOption::Pool)) {
        CountEnabled.fill(true);
        Focus(QStringLiteral("cmd4"));
        atLeast(kFewestFencers);
        competition.CompetitionMode = CompetitionMode::Pool;
    }
    if (f.Selected(FormatOption::DE)) {
        CountEnabled.fill(true);
        Focus(QStringLiteral("cmd2"));
        atLeast(kFewestFencers);
        competition.CompetitionMode = CompetitionMode::DirectElimination;
    }
    if (f.Selected(FormatOption::Team)) {
        // Counts 2 to 5 are disabled and 6 to 8 enabled; index 0 stands for count 2.
        for (int n = kFewestFencers; n <= kMostFencers; ++n) CountEnabled[n - kFewestFencers] = n >= kFewestTeamFencers;
        Focus(QStringLiteral("cmd6"));
        atLeast(kFewestTeamFencers);
        competition.CompetitionMode = CompetitionMode::Team;
    }
    engine::SetBoutFormat();
    // Comes after the count button's focus request and overrides it, so the focus stays on the
    // type button while the operator steps through the formats.
    if (typeChanged_) Focus(QStringLiteral("cmdChangeType"));
    emit changed();
}

void QuickSetup::CountClicked(int count) {
    ChooseNum = QString::number(count);
    chosenCount_ = count;
    typeChanged_ = false;
    emit changed();
}

void QuickSetup::ChangeTypeClicked() {
    const CompetitionFormat& f = TheFormat();
    auto& competition = Competition();
    // The mode is first brought into line with the selected format, because StepEventType is given
    // the mode to step from.
    if (f.Selected(FormatOption::Pool)) competition.CompetitionMode = CompetitionMode::Pool;
    if (f.Selected(FormatOption::DE)) competition.CompetitionMode = CompetitionMode::DirectElimination;
    if (f.Selected(FormatOption::Team)) competition.CompetitionMode = CompetitionMode::Team;
    competition.CompetitionMode = settings::StepEventType(competition.CompetitionMode);
    engine::SetPeriods();
    // Set before Activate, which reads it to choose the focus.
    typeChanged_ = true;
    Activate();
}

void QuickSetup::DoneClicked() {
    // What is erased here can be had back from the sheets' Back buttons.
    engine::SaveStatus(QStringLiteral("undo"));
    Sheets().ClearFencerList();
    Sheets().ClearResults();
    bool numeric = false;
    const int chosen = ChooseNum.toInt(&numeric);
    // Text that is no number gives 2; a number is held to 2..8, so 12 would give 8.
    const int count = numeric ? std::clamp(chosen, kFewestFencers, kMostFencers) : kFewestFencers;
    // A copy taken after the clearing: the loop fills the first `count` entries, and the rest go
    // to the strip as the clearing left them.
    FencerTable fencers = Competition().Fencers;
    for (int k = 1; k <= count; ++k) {
        FencerRecord& f = fencers[k - 1];
        f.LastName = QStringLiteral("Fencer");
        f.FirstName = QString::number(k);
        f.MiddleName.clear();
        f.DisplayName = PlaceholderName(k);
        f.CountryCode.clear();
        f.FlagName.clear();
        f.ClubName.clear();
        f.ClubAbbrev.clear();
        f.Withdrawn = 0;
        f.BlackCard = 0;
    }
    const CompetitionMode mode = ModeOf(TheFormat().Options().Kind);
    StripCompetition start{
        .Mode = mode, .Fencers = fencers, .FencerCount = count, .Board = BoardStep::BoutFormat, .SetUpSheet = true};
    // A pool spans the placeholders; a team match starts before its first bout.
    if (mode == CompetitionMode::Pool) start.Counts.PoolSize = count;
    std::function<void()> tables;
    if (mode == CompetitionMode::Team) tables = [] { Competition().TeamBout = 0; };
    PutCompetitionOnStrip(start, tables);
    Sheets().EntryRowsFromFencers(count);
    Sheets().ShowSheet(mode);
    Close();
}

void QuickSetup::CancelClicked() {
    // A competition that was running stays as it was: its mode and its format.
    Competition().CompetitionMode = modeAtOpen_;
    // If a single bout was on the strip at opening, the format is left as it now stands and just
    // the mode goes back.
    if (modeAtOpen_ != CompetitionMode::SingleBout) TheFormat().Apply(formatAtOpen_);
    engine::SetBoutFormat();
    Close();
}

void QuickSetup::Close() {
    visible_ = false;
    emit hideRequested();
    // The next opening then starts on a count button again; chosenCount_ is kept.
    typeChanged_ = false;
    BoardFocus().Flags.SheetOpen = false;
    FlushKeys();
    StartMainAppTimer();
    emit changed();
}

QuickSetup& TheQuickSetup() {
    static QuickSetup setup;
    return setup;
}

}  // namespace kaq::competition
