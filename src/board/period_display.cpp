#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "engine/bout_view.h"

namespace kaq::board {

void SetBoutFormat() {
    Scoreboard* b = CurrentBoard();
    auto& comp = Competition();
    const FormatOptions f = Settings().Format();
    if (b) {
        b->LeftHalf().Match->hide();
        b->RightHalf().Match->hide();
    }
    auto caption = [&](const QString& format, const QString& team) {
        if (!b) return;
        b->FormatLabel()->setText(format);
        b->TeamFormatLabel()->setText(team);
    };
    auto pCard = [&](bool enabled) {
        // The engine's P-clock bands only apply while the P-card button can be used.
        engine::BoutView().NonCombatEnabled = enabled;
        if (b) b->NonCombatButton()->setEnabled(enabled);
    };
    auto pLabels = [&](bool shown) {
        if (!b) return;
        b->LeftHalf().PLabel->setVisible(shown);
        b->RightHalf().PLabel->setVisible(shown);
    };
    auto frames = [&](bool team) {
        if (!b) return;
        b->FormatFrame()->setVisible(!team);
        b->TeamRoundFrame()->setVisible(team);
    };
    auto matches = [&] {
        if (!b) return;
        b->LeftHalf().Match->show();
        b->RightHalf().Match->show();
    };
    const int periods = Clock().PeriodCount;
    switch (comp.CompetitionMode) {
    case 0:
        if (b) b->FormatLabel()->setText("");
        pCard(periods > 1);
        comp.BoutType = 1;
        pLabels(periods != 1);
        break;
    case 1:
        caption("Pool", "Pool");
        pCard(false);
        comp.BoutType = 2;
        pLabels(false);
        frames(false);
        break;
    case 2:
        switch (f.De) {
        case DeFormat::ThreePeriods:
            caption("DE: 3 Periods", "DE: 3 Periods");
            pCard(true);
            comp.BoutType = 3;
            break;
        case DeFormat::TwoPeriods:
            caption("DE: 2 Periods", "DE: 2 Periods");
            pCard(true);
            comp.BoutType = 4;
            break;
        case DeFormat::Youth10:
            caption("DE: Youth 10 ", "DE: Youth 10");
            pCard(true);
            comp.BoutType = 8;
            break;
        case DeFormat::BestOf3:
            caption("DE: Best 2 of 3", "DE: Best 2 of 3");
            pCard(false);
            comp.BoutType = 5;
            matches();
            break;
        }
        pLabels(true);
        frames(false);
        break;
    case 3:
        if (f.Team == TeamFormat::Relay) {
            caption("Team: Relay", "Team: Relay");
            pCard(true);
            comp.BoutType = 6;
            pLabels(true);
        } else {
            caption(f.FenceAll9 ? "Team: All 9" : "Team: 5 of 9", f.FenceAll9 ? "Team: All 9" : "Team: 5 of 9");
            pCard(false);
            comp.BoutType = 7;
            pLabels(false);
            matches();
        }
        frames(true);
        break;
    default: break;
    }
    const QString format = b ? b->FormatLabel()->text() : QString();
    if (format.isEmpty()) {
        frames(false);
        Settings().SetChangeTypeCaptions("Pool");
    } else {
        Settings().SetChangeTypeCaptions(format);
    }
    Input().SendNetRemote(NetRemoteMessage::Names);
    Input().SendNetRemote(NetRemoteMessage::Scores);
    Input().SendNetRemote(NetRemoteMessage::StatusPath);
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
        if (i == v.PeriodOption) option->setChecked(true);
        option->setEnabled(v.PeriodOptionsEnabled);
        option->SetForeColour(v.PeriodOptionColours[i - 1]);
    }
}

void UpdatePeriodDisplay() {
    Scoreboard* b = CurrentBoard();
    const FormatOptions f = Settings().Format();
    const int mode = Competition().CompetitionMode;
    int n = Clock().PeriodCount;
    int c = Clock().CurrentPeriod;
    if (mode == 2 && f.De == DeFormat::BestOf3) n = c = Bout().BestOf3Match;
    if (!b) return;
    const auto& dots = b->PeriodDots();
    const auto& options = b->PeriodOptions();
    auto pLabels = [&](bool shown) {
        b->LeftHalf().PLabel->setVisible(shown);
        b->RightHalf().PLabel->setVisible(shown);
    };
    if (mode == 3) {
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
    if (mode == 0 || mode == 2) ShowPeriodTwoCaption();
    if (n >= 1 && n <= 3) {
        options[n - 1]->setChecked(true);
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
            const int nn = n > 3 ? 1 : n;
            if (nn == 0) fills(kBlack, kBlack, kBlack);
            else if (nn >= 1) fills(kCyan, kBlack, kBlack);
        } else if (c == 2) {
            if (n == 1) fills(kGrey, kBlack, kBlack);
            else if (n == 2 || n == 3) fills(kGrey, kCyan, kBlack);
        } else {
            if (n == 0) fills(kBlack, kBlack, kBlack);
            else if (n == 1) fills(kCyan, kBlack, kBlack);
            else if (n == 2) fills(kGrey, kGrey, kBlack);
            else if (n == 3) fills(kGrey, kGrey, kCyan);
        }
    }
    // A bout past its last period shows every period of it as over.
    if (c > n) {
        for (auto* o : options) o->SetForeColour(kDarkGrey);
        switch (n) {
        case 0: fills(kBlack, kBlack, kBlack); break;
        case 1: fills(kGrey, kBlack, kBlack); break;
        case 2: fills(kGrey, kGrey, kBlack); break;
        case 3: fills(kGrey, kGrey, kGrey); break;
        default: break;
        }
    }
    Input().SendReplayData(ReplayMessage::BoutState);
    Input().SendNetRemote(NetRemoteMessage::Scores);
    Input().SendNetRemote(NetRemoteMessage::Clock);
}

}  // namespace kaq::board
