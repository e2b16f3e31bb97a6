/*
 * Puts the bout's format and period progress on the current scoreboard, reading competition,
 * settings and engine state and keeping none of its own. ShowBoutFormat picks captions and frames
 * from a table by bout type, then passes the resulting caption to the competition sheets even when
 * there is no board. UpdatePeriodDisplay turns the period count and the current period into dot
 * colours, a checked option and P labels, and normally ends by raising a bout change. The smaller
 * functions each set one group of controls.
 */
#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/clock_rules.h"

namespace kaq::board {

namespace {

// How the board shows a competition bout type: the format caption (the team frame's caption
// too), whether the P labels and the match counters show, and whether the team frame replaces
// the format frame.
struct FormatLook {
    BoutType boutType;
    const char* caption;
    const char* teamCaption;
    bool pLabels, matches, team;
};
// SingleBout has no row here; ShowBoutFormat treats it separately.
constexpr FormatLook kFormatLooks[] = {
    {BoutType::Pool, "Pool", "Pool", false, false, false},
    {BoutType::DeThreePeriods, "DE: 3 Periods", "DE: 3 Periods", true, false, false},
    {BoutType::DeTwoPeriods, "DE: 2 Periods", "DE: 2 Periods", true, false, false},
    {BoutType::DeYouth10, "DE: Youth 10 ", "DE: Youth 10", true, false, false},
    {BoutType::DeBestOf3, "DE: Best 2 of 3", "DE: Best 2 of 3", true, true, false},
    {BoutType::TeamRelay, "Team: Relay", "Team: Relay", true, false, true},
    {BoutType::TeamNineBouts, "Team: 5 of 9", "Team: 5 of 9", false, true, true},
};

void ShowFormatFrames(Scoreboard& b, bool team) {
    b.FormatFrame()->setVisible(!team);
    b.TeamRoundFrame()->setVisible(team);
}

}  // namespace

void ShowPLabels(Scoreboard& b, bool shown) {
    b.LeftHalf().PLabel->setVisible(shown);
    b.RightHalf().PLabel->setVisible(shown);
}

void ShowMatchCounters(Scoreboard& b, bool shown) {
    b.LeftHalf().Match->setVisible(shown);
    b.RightHalf().Match->setVisible(shown);
}

void ShowBoutFormat() {
    Scoreboard* b = CurrentBoard();
    if (b) {
        const BoutType type = Competition().BoutType;
        // Hidden first, so a bout type without a row ends up with no match counters; a matching
        // row sets them again below.
        ShowMatchCounters(*b, false);
        // The empty caption set here is what leads to the "Pool" fallback further down.
        if (type == BoutType::SingleBout) {
            b->FormatLabel()->setText("");
            ShowPLabels(*b, engine::Clock().PeriodCount != 1);
        }
        for (const FormatLook& look : kFormatLooks) {
            if (look.boutType != type) continue;
            // Fencing all nine changes the wording only; P labels, counters and frame still come
            // from the TeamNineBouts row.
            const bool all9 = type == BoutType::TeamNineBouts && Settings().Format().FenceAll9;
            b->FormatLabel()->setText(all9 ? "Team: All 9" : look.caption);
            b->TeamFormatLabel()->setText(all9 ? "Team: All 9" : look.teamCaption);
            ShowPLabels(*b, look.pLabels);
            ShowMatchCounters(*b, look.matches);
            ShowFormatFrames(*b, look.team);
        }
        b->NonCombatButton()->setEnabled(engine::BoutView().NonCombatEnabled);
    }
    // Read back from the label, so the sheets get the same wording as the board, "Team: All 9"
    // included. Without a board the string is empty and becomes "Pool".
    QString format = b ? b->FormatLabel()->text() : QString();
    if (format.isEmpty()) {
        // No table row has set the frames in this case, so a team frame left from an earlier bout
        // is taken down here.
        if (b) ShowFormatFrames(*b, false);
        format = QStringLiteral("Pool");
    }
    Sheets().ShowChangeTypeCaption(format);
}

void ShowPeriodTwoCaption() {
    if (Scoreboard* b = CurrentBoard())
        b->PeriodOptions()[1]->setText(Settings().Format().De == DeFormat::Youth10 ? "Y" : "2");
}

void ShowPeriodOptions() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const auto& v = engine::BoutView();
    for (int i = 1; i <= 3; ++i) {
        BoardOption* option = b->PeriodOptions()[i - 1];
        // Periods count from 1, the arrays from 0. A PeriodOption outside 1 to 3 checks nothing.
        if (i == v.PeriodOption) option->setChecked(true);
        option->setEnabled(v.PeriodOptionEnabled[i - 1]);
        option->SetForeColour(v.PeriodOptionColours[i - 1]);
    }
}

void UpdatePeriodDisplay() {
    Scoreboard* b = CurrentBoard();
    const FormatOptions f = Settings().Format();
    const ClockRules rules = engine::ClockRulesInUse();
    int n = engine::Clock().PeriodCount;
    int c = engine::Clock().CurrentPeriod;
    // In a best-of-3 bout the dots stand for matches. Both numbers are the match, so match 2 gives
    // grey, cyan, black.
    if (rules.BestOf3Matches) n = c = engine::Bout().BestOf3Match;
    if (!b) return;
    const auto& dots = b->PeriodDots();
    const auto& options = b->PeriodOptions();
    auto pLabels = [&](bool shown) {
        b->LeftHalf().PLabel->setVisible(shown);
        b->RightHalf().PLabel->setVisible(shown);
    };
    // A one-round bout has no period progress to draw, so the dots are blacked out and the team
    // frame shows. The return also skips the bout change raised at the end.
    if (rules.BoutIsOneRound) {
        for (int i = 0; i < 3; ++i) {
            dots[i]->SetBorderColour(kDarkGrey);
            options[i]->SetForeColour(kDarkGrey);
            dots[i]->SetFillColour(kBlack);
        }
        b->TeamRoundFrame()->show();
        pLabels(f.Team == TeamFormat::Relay);
        return;
    }
    b->TeamRoundFrame()->hide();
    if (rules.YouthTenOption) ShowPeriodTwoCaption();
    if (n >= 1 && n <= 3) {
        options[n - 1]->setChecked(true);
        // With n = 2 the first two dots get the light border and the third the dark one. A count
        // outside 1 to 3 leaves borders, checked option and P labels as they were.
        for (int i = 0; i < 3; ++i) dots[i]->SetBorderColour(i < n ? kLightGrey : kDarkGrey);
        pLabels(n != 1);
    }
    auto fills = [&](unsigned d1, unsigned d2, unsigned d3) {
        dots[0]->SetFillColour(d1);
        dots[1]->SetFillColour(d2);
        dots[2]->SetFillColour(d3);
    };
    if (c >= 1 && c <= 3) {
        for (int i = 0; i < 3; ++i) options[i]->SetForeColour(i == c - 1 ? kWhite : kDarkGrey);
        if (c == 1) {
            // A count above 3 is drawn like 1 here: n = 5 in period 1 gives cyan, black, black.
            const int nn = n > 3 ? 1 : n;
            if (nn == 0)
                fills(kBlack, kBlack, kBlack);
            else if (nn >= 1)
                fills(kCyan, kBlack, kBlack);
        } else if (c == 2) {
            if (n == 1)
                fills(kGrey, kBlack, kBlack);
            else if (n == 2 || n == 3)
                fills(kGrey, kCyan, kBlack);
        } else {
            if (n == 0)
                fills(kBlack, kBlack, kBlack);
            else if (n == 1)
                fills(kCyan, kBlack, kBlack);
            else if (n == 2)
                fills(kGrey, kGrey, kBlack);
            else if (n == 3)
                fills(kGrey, kGrey, kCyan);
        }
    }
    // A bout past its last period shows every period of it as over.
    if (c > n) {
        // Has to come after the fills above because it overrides them. With n = 1 and c = 3 the
        // first dot has just been made cyan and now turns grey, and option 3 loses its white.
        // Counts above 3 keep their fills.
        for (auto* o : options) o->SetForeColour(kDarkGrey);
        switch (n) {
        case 0: fills(kBlack, kBlack, kBlack); break;
        case 1: fills(kGrey, kBlack, kBlack); break;
        case 2: fills(kGrey, kGrey, kBlack); break;
        case 3: fills(kGrey, kGrey, kGrey); break;
        default: break;
        }
    }
    engine::RaiseBoutChange({BoutPart::BoutRecord, BoutPart::Flags, BoutPart::Clock});
}

}  // namespace kaq::board

namespace kaq::board {

void ShowTeamRound(const QString& text) {
    OnCurrentBoard([&](Scoreboard& b) {
        // Found by object name, so a board without this label is left unchanged.
        if (auto* round = b.findChild<QLabel*>(QStringLiteral("lblTeamRound"))) round->setText(text);
    });
}

}  // namespace kaq::board
