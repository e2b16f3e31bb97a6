/*
 * Opens the Up Next panel step by step, then crawls two texts through it in turn. OpenUpNextFrame
 * starts a timer whose ticks grow the frame; the tick that finds it at full height stops that
 * timer and calls UpdateUpNextText, which loads the texts and starts the crawl timer.
 * HideUpNextFrame stops both timers.
 */
#include <QTimer>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/competition_sheets.h"
#include "core/tournament_link.h"

namespace kaq::board {
namespace {

void SetFrameHeight(Scoreboard& b, int twips) {
    // The height is kept in twips, 15 to a pixel, because a step of 10 would be lost in whole
    // pixels: 10, 20 and 30 twips show as 0, 1 and 2.
    UpNext().OpeningTwips = twips;
    QWidget* frame = b.UpNextFrame();
    frame->resize(frame->width(), twips / 15);
}

}  // namespace

UpNextState& UpNext() {
    static UpNextState state;
    return state;
}

void OpenUpNextFrame() {
    Scoreboard* b = CurrentBoard();
    if (!b || Link().ProtocolOn()) return;
    SetFrameHeight(*b, 0);
    b->UpNextFrame()->show();
    b->OpenUpNextTimer()->start();
}

void OpenUpNextFrameTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const int full = UpNext().UpNextFrameHeight;
    if (UpNext().OpeningTwips >= full) {
        b->OpenUpNextTimer()->stop();
        UpdateUpNextText();
        return;
    }
    SetFrameHeight(*b, std::min(UpNext().OpeningTwips + 10, full));
}

void UpdateUpNextText() {
    Scoreboard* b = CurrentBoard();
    if (!b || Link().ProtocolOn()) return;
    auto& state = UpNext();
    const UpNextLines lines = Sheets().UpNext();
    // A line the sheets do not give leaves the earlier text in place.
    if (lines.NextUp) state.NextUpText = *lines.NextUp;
    if (lines.FollowedBy) state.FollowedByText = *lines.FollowedBy;
    state.NextUpOnly = lines.NextUp && !lines.FollowedBy;
    b->CrawlTimer()->start();
}

void CrawlTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const auto& state = UpNext();
    b->CrawlPosition += 1;
    const QString& text = b->CrawlOnFollowedBy ? state.FollowedByText : state.NextUpText;
    // The position counts from 1 and eight characters show at a time: a 20-character text runs to
    // position 13, its last eight, and 14 switches to the other text.
    if (b->CrawlPosition > text.size() - 7) {
        b->UpOrNextLabel()->setText(b->CrawlOnFollowedBy ? "Next Up:" : "Followed By:");
        b->CrawlOnFollowedBy = !b->CrawlOnFollowedBy;
        b->UpNextLabel()->setText("");
        b->CrawlPosition = 0;
    } else {
        b->UpNextLabel()->setText(text.mid(b->CrawlPosition - 1, 8));
    }
    // With no second text the switch above is undone, and the first crawls again.
    if (state.NextUpOnly) {
        b->CrawlOnFollowedBy = false;
        b->UpOrNextLabel()->setText("Next Up:");
    }
}

void HideUpNextFrame() {
    Scoreboard* b = CurrentBoard();
    if (!b || Link().ProtocolOn()) return;
    b->UpNextFrame()->hide();
    b->CrawlTimer()->stop();
    // A hidden panel must not go on opening: it would crawl unseen and keep the panel from
    // being opened again.
    b->OpenUpNextTimer()->stop();
    b->UpOrNextLabel()->setText("Up Next");
    b->UpNextLabel()->setText("");
}

void NextFlasherTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    BoardButton* next = b->CommandButton(4);
    // A button in any other colour turns red first.
    next->SetBackColour(next->BackColour() == kRed ? kGrey : kRed);
}

}  // namespace kaq::board
