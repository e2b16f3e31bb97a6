#pragma once

#include "core/double_strip.h"
#include "doublestrip/hand_out.h"

// The double strip as the rest of the program reaches it: the hand-out answers the sheets'
// events. Until a partner strip is linked every event answers as for a strip on its own.
namespace kaq::doublestrip {

class DoubleStripProvider : public DoubleStrip {
public:
    bool LinkActive() override { return hand_.State().Active; }
    bool Serving() override { return hand_.State().Serving; }
    SheetBout PartnerBout() override { return hand_.State().Partner; }
    HandOutAnswer BoutCompleted(const BoutDone& done) override { return hand_.BoutCompleted(done); }
    HandOutAnswer CompetitionFinished(bool tableauFollows) override {
        return hand_.CompetitionFinished(tableauFollows);
    }
    void Close() override { hand_.State() = {}; }

private:
    HandOut hand_;
};

// Installs it where the rest of the program reaches the double strip (once, from main).
void InstallDoubleStripProvider();

}  // namespace kaq::doublestrip
