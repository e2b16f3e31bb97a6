#pragma once

#include <QString>
#include <vector>

#include "core/provider.h"

// What the rest of the program asks of the double strip (two strips sharing one pool or
// tableau), which is built after it. The sheets raise a few bare events; the double strip reads
// what it needs of the sheets itself, and answers what the sheet in use must do. The defaults
// are a strip on its own.
namespace kaq {

struct StatusRecord;

// A bout of a sheet: its 1-based row of the sheet's order and its fencers, the right one first
// (0: none).
struct SheetBout {
    int Row = 0;
    int Right = 0;
    int Left = 0;
};

// Where the bout a partner strip serves lies on its master, as the master said: its tableau ("T16")
// and its bout there; no bout (0) when the master did not say.
struct ServedPlace {
    QString Tableau;
    int Bout = 0;
};

// What the double strip answers a pool's completed bout: whether this strip has no bout until the
// partner's result comes back, and whether the hand-out has just ended (the sheet then goes on
// from its second bout).
struct HandOutAnswer {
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
    // The status's double-strip field: the master whose bout this strip holds. Brought back (a
    // restart), that bout stays this strip's until it is final, the master no longer linked.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}
    // Why the status's double-strip field cannot be what this strip kept (damaged: a text that
    // does not read, a result kept that its bout cannot have ended with), naming what it holds as
    // far as it reads; empty when it can. A status holding such a field is refused as a damaged
    // file is.
    virtual QString StatusFault(const StatusRecord& /*status*/) { return {}; }

    // --- the events the sheets raise ---
    // A competition was put on this strip (set up, imported, or a bout handed to it to serve): the
    // bouts this strip handed out for the one before are over.
    virtual void CompetitionBegins() {}
    // The bout out on the partner strip (none without one): its fencers are not free here.
    virtual SheetBout PartnerBout() { return {}; }
    // The bouts a partner took away on a link that was lost since (or before a restart), and may
    // bring back fenced: pool rows or bouts of the tableau in use, which this strip fences last.
    virtual std::vector<int> BoutsAway() { return {}; }
    // This strip recorded a bout and its sheet put up the next one (or none).
    virtual HandOutAnswer BoutCompleted() { return {}; }
    // The sheet's competition on this strip is over; `tableauFollows`: a DE tableau was just set
    // up from it.
    virtual void CompetitionFinished(bool /*tableauFollows*/) {}
    // A strip serving a master reports the result of its bout to it.
    virtual void ReportResult() {}
    // A strip serving a master: where the bout it serves lies on that master.
    virtual ServedPlace ServedBoutPlace() { return {}; }
};

inline DoubleStrip& DoubleStripLink() {
    return Provider<DoubleStrip>::Get();
}

}  // namespace kaq
