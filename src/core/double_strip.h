#pragma once

#include "core/provider.h"

// What the rest of the program asks of the double strip (two strips sharing one pool or
// tableau), which is built after it. The defaults are a strip on its own.
namespace kaq {

class DoubleStrip {
public:
    virtual ~DoubleStrip() = default;

    virtual bool LinkActive() { return false; }
    virtual bool Serving() { return false; }
    // After a single-bout reset: offers the strip as a double strip when so set up (the
    // listening socket and its colour).
    virtual void Offer() {}
    virtual void Close() {}
    // frmDoubleStrip, shown without waiting; and given the focus when it is up (false when not).
    virtual void ShowWindow() {}
    virtual bool FocusWindowIfVisible() { return false; }
};

inline DoubleStrip& DoubleStripLink() {
    return Provider<DoubleStrip>::Get();
}

}  // namespace kaq
