#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/services.h"
#include "core/tournament_link.h"
#include "engine/bout_view.h"

namespace kaq::board {
namespace {

void SwapLabels(Scoreboard& b, const char* left, const char* right) {
    BoardLabel* l = b.Label(left);
    BoardLabel* r = b.Label(right);
    const QString text = l->text();
    const bool shown = l->isVisibleTo(&b);
    l->setText(r->text());
    l->setVisible(r->isVisibleTo(&b));
    r->setText(text);
    r->setVisible(shown);
}

void SwapImages(Scoreboard& b, const char* left, const char* right) {
    ImageWidget* l = b.Image(left);
    ImageWidget* r = b.Image(right);
    const QPixmap picture = l->Picture();
    const bool shown = l->isVisibleTo(&b);
    l->SetPicture(r->Picture());
    l->setVisible(r->isVisibleTo(&b));
    r->SetPicture(picture);
    r->setVisible(shown);
}

}  // namespace

void FlipSides(bool restoring) {
    auto& bout = Bout();
    const auto& focus = BoardFocus();
    if (!restoring) {
        if (!Clock().ClockHalted) return;
        if (!focus.BoardActive && !focus.flags.SheetOpen && !focus.flags.TimeDialogOpen) return;
    }
    bout.SidesFlipped = !bout.SidesFlipped;
    std::swap(bout.ScoreLeft, bout.ScoreRight);
    std::swap(bout.MatchLeft, bout.MatchRight);
    std::swap(bout.CardLeft, bout.CardRight);
    std::swap(bout.PCardLeft, bout.PCardRight);
    if (bout.Priority == -1 || bout.Priority == 1) bout.Priority = -bout.Priority;
    // The engine's view of the marks follows the fencers too, so its next redraw agrees.
    auto& view = engine::BoutView();
    std::swap(view.CardLeftColour, view.CardRightColour);
    std::swap(view.PriorityLeftColour, view.PriorityRightColour);

    if (Scoreboard* b = CurrentBoard()) {
        b->Button("cmdFlip")->SetBackColour(bout.SidesFlipped ? kYellow : kBlack);
        SwapLabels(*b, "lblScore_Left", "lblScore_Right");
        SwapLabels(*b, "lblMatchLeft", "lblMatchRight");
        ShowPCardIndicators();
        b->ShowPriorityMarks();
        b->ShowCards();
        SwapLabels(*b, "lblLeftName", "lblRightName");
        SwapLabels(*b, "lblLeftCountry", "lblRightCountry");
        SwapImages(*b, "imgLeftFencer", "imgRightFencer");
        SwapImages(*b, "imgLeftFlag", "imgRightFlag");
        b->Shape("Shape2")->setVisible(b->Image("imgLeftFlag")->isVisibleTo(b));
        b->Shape("Shape1")->setVisible(b->Image("imgRightFlag")->isVisibleTo(b));
        SwapImages(*b, "imgLeftClub", "imgRightClub");
        SwapLabels(*b, "lblLeftClubName", "lblRightClubName");
    }

    Input().SendReplayData(ReplayMessage::LeftName);
    Input().SendReplayData(ReplayMessage::RightName);
    Input().SendNetRemote(NetRemoteMessage::Scores);
    if (Link().On()) Link().SendInfo('F');
    Registered().SnapshotBoutStatus();
    bout.UnresetAvailable = false;
}

void ShowPCardIndicators() {
    if (Scoreboard* b = CurrentBoard()) {
        const char* ranks[4] = {"Y", "R1", "R2", "B"};
        for (const auto& [level, side] : {std::pair{Bout().PCardLeft, "Lt"}, std::pair{Bout().PCardRight, "Rt"}}) {
            if (level < 0 || level > 4) continue;
            for (int rank = 1; rank <= 4; ++rank)
                b->Label(QString("txtPcard%1%2").arg(ranks[rank - 1], side))->setVisible(level >= rank);
        }
    }
    Input().SendNetRemote(NetRemoteMessage::PCards);
}

void ShowShotClock() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const auto& v = engine::BoutView();
    auto* shot = b->Label("txtShotClock");
    shot->setText(v.ShotClockText);
    shot->SetForeColour(v.ShotClockColour);
    shot->setVisible(v.ShotClockVisible);
    b->Shape("shpNonCombat")->SetBorderColour(v.NonCombatBorder);
    b->Image("imgLogo")->setVisible(v.LogoVisible);
    b->Button("cmdNonCombat")->setText(v.NonCombatCaption);
}

}  // namespace kaq::board
