#include <QTimer>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/tournament_link.h"

namespace kaq::board {
namespace {

const QString kPad(8, ' ');
int gOpeningTwips = 0;   // the panel's height while it opens, in twips

void SetFrameHeight(Scoreboard& b, int twips) {
    gOpeningTwips = twips;
    QWidget* frame = b.Frame("fraUpNext");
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
    b->Frame("fraUpNext")->show();
    b->Timer("tmrOpenUpNextFrame")->start();
}

void OpenUpNextFrameTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const int full = UpNext().UpNextFrameHeight;
    if (gOpeningTwips >= full) {
        b->Timer("tmrOpenUpNextFrame")->stop();
        UpdateUpNextText();
        return;
    }
    SetFrameHeight(*b, std::min(gOpeningTwips + 10, full));
}

void UpdateUpNextText() {
    Scoreboard* b = CurrentBoard();
    if (!b || Link().ProtocolOn()) return;
    auto& state = UpNext();
    const UpNextTexts src = Sheets().UpNext();
    const QString emptyPair = kPad + " vs. " + kPad;
    const QString noMore = kPad + "No More Bouts" + kPad;
    switch (Competition().CompetitionMode) {
    case 1:
        state.FollowedByText = kPad + src.HoleRt + " vs. " + src.HoleLt + kPad;
        if (state.FollowedByText == emptyPair) state.FollowedByText = kPad + "Only 1 Bout Left" + kPad;
        state.NextUpText = kPad + src.NextRt + " vs. " + src.NextLt + kPad;
        if (state.NextUpText == emptyPair) state.NextUpText = state.FollowedByText = noMore;
        break;
    case 3:
        state.NextUpText = src.TeamSidesSwapped ? kPad + src.TeamBNext + " vs. " + src.TeamANext + kPad
                                                : kPad + src.TeamANext + " vs. " + src.TeamBNext + kPad;
        if (state.NextUpText == emptyPair) state.NextUpText = noMore;
        break;
    default: break;
    }
    b->Timer("tmrCrawl")->start();
}

void CrawlTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    const auto& state = UpNext();
    b->CrawlPosition += 1;
    const QString& text = b->CrawlOnFollowedBy ? state.FollowedByText : state.NextUpText;
    if (b->CrawlPosition > text.size() - 7) {
        b->Label("lblUporNext")->setText(b->CrawlOnFollowedBy ? "Next Up:" : "Followed By:");
        b->CrawlOnFollowedBy = !b->CrawlOnFollowedBy;
        b->Label("lblUpNext")->setText("");
        b->CrawlPosition = 0;
    } else {
        b->Label("lblUpNext")->setText(text.mid(b->CrawlPosition - 1, 8));
    }
    if (Competition().CompetitionMode == 3) {
        b->CrawlOnFollowedBy = false;
        b->Label("lblUporNext")->setText("Next Up:");
    }
}

void HideUpNextFrame() {
    Scoreboard* b = CurrentBoard();
    if (!b || Link().ProtocolOn()) return;
    b->Frame("fraUpNext")->hide();
    b->Timer("tmrCrawl")->stop();
    // A hidden panel must not go on opening: it would crawl unseen and keep the panel from
    // being opened again.
    b->Timer("tmrOpenUpNextFrame")->stop();
    b->Label("lblUporNext")->setText("Up Next");
    b->Label("lblUpNext")->setText("");
}

void NextFlasherTick() {
    Scoreboard* b = CurrentBoard();
    if (!b) return;
    BoardButton* next = b->Button("Command(4)");
    next->SetBackColour(next->BackColour() == kRed ? kGrey : kRed);
}

}  // namespace kaq::board
