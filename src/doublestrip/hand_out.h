#pragma once
#include <QString>

#include "core/double_strip.h"

// The hand-out of a sheet's bouts between a master strip and its partner: which bout the partner
// fences, when the master waits for the partner's result, when no bout is left for two strips,
// and the hand-out of a tableau; with the notices the operator sees. The exchange with the
// partner strip fills `State` (the partner's bout, its request, the strips' names) and carries
// out what the hand-out decides.
namespace kaq::doublestrip {

struct HandOutState {
    bool Active = false;   // a partner strip is linked
    bool Serving = false;  // this strip serves a master
    SheetBout Partner;     // the bout out on the partner strip
    // The partner asked for a bout while none was free of this strip's fencers; served at the
    // next bout.
    bool PartnerWaiting = false;
    // This strip has no bout of its own until the partner's result comes back.
    bool MasterWaiting = false;
    // No bout is left that the partner could fence beside this strip's.
    bool NoMoreBouts = false;
    // The bout last handed out as "Name VS Name", "None" when none was free, or
    // kNoMoreBoutsText once the hand-out has ended.
    QString BoutText;
    QString PartnerStrip;
    QString TargetStrip;
};

inline const QString kNoMoreBoutsText = QStringLiteral("No more double strip bouts");

class HandOut {
public:
    HandOutState& State() { return state_; }
    HandOutAnswer BoutCompleted(const BoutDone& done);
    HandOutAnswer CompetitionFinished(bool tableauFollows);

private:
    // The partner gets the first open bout free of this strip's next fencers ("None" when none).
    void SendBout(const BoutDone& done);
    HandOutState state_;
};

}  // namespace kaq::doublestrip
