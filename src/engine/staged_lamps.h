#pragma once

// The tools' staged boards and fake boxes: the eight lamps lit as a script or a picture asks,
// without a touch being decided. The rest of the lamps' state stays as it is.
namespace kaq::engine {

struct StagedLamps {
    bool LeftValid = false;
    bool RightValid = false;
    bool LeftOffTarget = false;
    bool RightOffTarget = false;
    bool LeftSBC = false;
    bool RightSBC = false;
    bool LeftBlocking = false;
    bool RightBlocking = false;
};

// Puts the eight lamps as `lit` has them; the caller draws or writes them out.
void StageLamps(const StagedLamps& lit);

}  // namespace kaq::engine
