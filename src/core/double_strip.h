#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/provider.h"

// What the rest of the program asks of the double strip (two strips sharing one pool or
// tableau), which is built after it. The sheets raise a few coarse events carrying their facts
// and show what the double strip answers. The defaults are a strip on its own.
namespace kaq {

// A bout of a sheet: its 1-based row of the sheet's order and its fencers, the right one first
// (0: none).
struct SheetBout {
    int Row = 0;
    int Right = 0;
    int Left = 0;
};

// A bout this strip recorded, and the next one the sheet chose for it.
struct BoutDone {
    // The sheet's bouts still to fence, in its order.
    std::vector<SheetBout> OpenBouts;
    // The bout chosen for this strip; none (0) when every bout left shares a fencer with the
    // partner strip's.
    SheetBout Next;
};

// What the double strip answers: notices for the operator (each shown with `Caption`), whether
// this strip has no bout until the partner's result comes back, and whether the hand-out has
// just ended (the sheet then goes on from its second bout).
struct HandOutAnswer {
    QStringList Notices;
    QString Caption;
    bool Wait = false;
    bool HandOutEnded = false;
};

class DoubleStrip {
public:
    virtual ~DoubleStrip() = default;

    // At start-up, before the saved status is restored: the double strip's window, sockets and
    // saved choices (the strip may offer itself from then on).
    virtual void Preload() {}
    virtual bool LinkActive() { return false; }
    virtual bool Serving() { return false; }
    // After a single-bout reset: offers the strip as a double strip when so set up (the
    // listening socket and its colour).
    virtual void Offer() {}
    // A tournament link was turned on: the strip no longer offers itself as a double strip.
    virtual void Withdraw() {}
    virtual void Close() {}
    // frmDoubleStrip, shown without waiting; and given the focus when it is up (false when not).
    virtual void ShowWindow() {}
    virtual bool FocusWindowIfVisible() { return false; }

    // --- the events the sheets raise ---
    // The bout out on the partner strip (none without one): its fencers are not free here.
    virtual SheetBout PartnerBout() { return {}; }
    // This strip recorded a bout and its sheet chose the next one.
    virtual HandOutAnswer BoutCompleted(const BoutDone& /*done*/) { return {}; }
    // The sheet's competition on this strip is over; `tableauFollows`: a DE tableau was just set
    // up from it.
    virtual HandOutAnswer CompetitionFinished(bool /*tableauFollows*/) { return {}; }
    // A strip serving a master reports the result of its bout to it.
    virtual void ReportResult() {}
};

inline DoubleStrip& DoubleStripLink() {
    return Provider<DoubleStrip>::Get();
}

}  // namespace kaq
