#pragma once

#include <QString>

#include "core/provider.h"

// What the rest of the program asks of the double strip (two strips sharing one pool or
// tableau), which is built after it. The defaults are a strip on its own.
namespace kaq {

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
    virtual void Close() {}
    // frmDoubleStrip, shown without waiting; and given the focus when it is up (false when not).
    virtual void ShowWindow() {}
    virtual bool FocusWindowIfVisible() { return false; }

    // --- pool bouts on the partner strip (master strip) ---
    // The bout out on the partner strip: its 1-based row of the pool's order (0 none) and its
    // fencers, the right one first (0 none).
    virtual int PartnerBoutNumber() { return 0; }
    virtual int PartnerRight() { return 0; }
    virtual int PartnerLeft() { return 0; }
    // Hands the partner strip the next bout it can fence (SendDoubleStripBout).
    virtual void SendBout() {}
    // The bout last handed out as "Name VS Name", "None" when none was free, or "No more double
    // strip bouts" once the hand-out has ended.
    virtual QString BoutText() { return {}; }
    virtual QString PartnerStrip() { return {}; }
    virtual QString TargetStrip() { return {}; }
    // The partner asked for a bout while none was free of this strip's fencers; the request is
    // served at the next bout, so it is read once.
    virtual bool TakePartnerWaiting() { return false; }
    // This strip has no bout of its own until the partner's result comes back.
    virtual void SetMasterWaiting(bool /*waiting*/) {}
    // No bout is left that the partner could fence beside this strip's.
    virtual bool NoMoreBouts() { return false; }
    virtual void SetNoMoreBouts(bool /*none*/) {}
    // The hand-out ends ("No more double strip bouts"): the partner gets no further bouts.
    virtual void EndHandOut() {}
    // The end of the pool on the master: without a tableau to follow, the partner is told to stop
    // and the link ends (the strip offered again as set up); with one, the partner is handed the
    // tableau's first bout.
    virtual void StopPartner() {}
    virtual void HandOutTableau() {}
    // A strip serving a master reports the result of its bout to it.
    virtual void ReportResult() {}
};

inline DoubleStrip& DoubleStripLink() {
    return Provider<DoubleStrip>::Get();
}

}  // namespace kaq
