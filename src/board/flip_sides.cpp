/*
 * Brings the scoreboard up to date after the sides are exchanged, a P-card level changes or the
 * shot clock moves. The values come from the engine's bout data and view, which must be updated
 * before these functions are called. Exchanging sides swaps what the two halves show now, without
 * loading the fencers again, so a second call swaps them back.
 */
#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/status_files.h"

namespace kaq::board {
namespace {

void SwapLabels(const Scoreboard& b, BoardLabel* l, BoardLabel* r) {
    const QString text = l->text();
    // Visibility is asked relative to the board: isVisible would be false for every control while
    // the board itself is hidden, and the swap would then hide them all.
    const bool shown = l->isVisibleTo(&b);
    l->setText(r->text());
    l->setVisible(r->isVisibleTo(&b));
    r->setText(text);
    r->setVisible(shown);
}

void SwapImages(const Scoreboard& b, ImageWidget* l, ImageWidget* r) {
    // A copy, because Picture returns a reference to the very pixmap that the next SetPicture
    // replaces.
    const QPixmap picture = l->Picture();
    const bool shown = l->isVisibleTo(&b);
    l->SetPicture(r->Picture());
    l->setVisible(r->isVisibleTo(&b));
    r->SetPicture(picture);
    r->setVisible(shown);
}

}  // namespace

void ShowSidesExchanged() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const BoardHalf& l = b->LeftHalf();
    const BoardHalf& r = b->RightHalf();
    b->FlipButton()->SetBackColour(engine::Bout().SidesFlipped ? kYellow : kBlack);
    SwapLabels(*b, l.Name, r.Name);
    SwapLabels(*b, l.Country, r.Country);
    SwapImages(*b, l.Photo, r.Photo);
    SwapImages(*b, l.Flag, r.Flag);
    // The frames follow their flags, so this has to come after the flags are swapped.
    l.FlagFrame->setVisible(l.Flag->isVisibleTo(b));
    r.FlagFrame->setVisible(r.Flag->isVisibleTo(b));
    SwapImages(*b, l.Club, r.Club);
    SwapLabels(*b, l.ClubName, r.ClubName);
}

void ShowPCardIndicators() {
    if (Scoreboard* b = CurrentBoard()) {
        for (const auto& [level, half] : {std::pair{engine::Bout().PCardLeft, &b->LeftHalf()},
                                          std::pair{engine::Bout().PCardRight, &b->RightHalf()}}) {
            // A level outside 0 to 4 leaves that side's indicators as they are. Level 2 shows the
            // first two and hides the others; level 0 hides all four.
            if (level < 0 || level > 4) continue;
            // One indicator per card the level has reached, in the order of the cards.
            for (int rank = 1; rank <= 4; ++rank) half->PCards[rank - 1]->setVisible(level >= rank);
        }
    }
    // Raised even without a board, so listeners still learn of the change.
    engine::RaiseBoutChange({BoutPart::PCards});
}

void ShowShotClock() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const auto& v = engine::BoutView();
    BoardTextBox* shot = b->ShotClockBox();
    shot->setText(v.ShotClockText);
    shot->SetForeColour(v.ShotClockColour);
    shot->setVisible(v.ShotClockVisible);
    b->NonCombatFrame()->SetBorderColour(v.NonCombatBorder);
    b->Logo()->setVisible(v.LogoVisible);
    b->NonCombatButton()->setText(v.NonCombatCaption);
}

}  // namespace kaq::board
