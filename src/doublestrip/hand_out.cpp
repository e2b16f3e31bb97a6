/*
 * Decides, each time a bout is completed, which open bout the partner strip gets and whether this
 * strip must wait, and puts the outcome into notices. BoutCompleted first serves a partner already
 * waiting, then looks at this strip's own next bout, and then at whether two strips can still
 * fence side by side. What it decides stays in state_, which State() lends out for change between
 * calls.
 */
#include "doublestrip/hand_out.h"

#include "core/kaq_state.h"

namespace kaq::doublestrip {
namespace {

const QString kCaption = QStringLiteral("Double Strip Alert");

QString NameOf(int fencer) {
    const auto& fencers = Competition().Fencers;
    return fencer >= 1 && fencer <= static_cast<int>(fencers.size()) ? fencers[fencer - 1].DisplayName : QString();
}

// A number of 0 or less matches nothing: 3-7 and 7-1 share fencer 7, but two bouts that both have
// a 0 do not share by it.
bool Shares(const SheetBout& a, const SheetBout& b) {
    for (int x : {a.Right, a.Left})
        if (x > 0 && (x == b.Right || x == b.Left)) return true;
    return false;
}

}  // namespace

void HandOut::SendBout(const BoutDone& done) {
    state_.BoutText = QStringLiteral("None");
    state_.Partner = {};
    for (const SheetBout& bout : done.OpenBouts) {
        // With 1-2 next in row 4 and rows 4 (1-2), 5 (2-3) and 6 (3-4) open, row 5 is passed over
        // for fencer 2 and row 6 goes out.
        if (bout.Row == done.Next.Row || Shares(bout, done.Next)) continue;
        state_.Partner = bout;
        state_.BoutText = NameOf(bout.Right) + QStringLiteral(" VS ") + NameOf(bout.Left);
        return;
    }
}

HandOutAnswer HandOut::BoutCompleted(const BoutDone& done) {
    HandOutState& s = state_;
    HandOutAnswer answer;
    answer.Caption = kCaption;
    // Reads BoutText at the moment it is called, so SendBout has to run before it.
    const auto handedOut = [&](const QString& where, const QString& strip) {
        if (s.BoutText != QLatin1String("None"))
            answer.Notices << QStringLiteral("Double Strip: ") + s.BoutText + where + strip;
    };
    if (s.PartnerWaiting) {
        s.PartnerWaiting = false;
        SendBout(done);
        handedOut(QStringLiteral(" on Strip "), s.PartnerStrip);
    }
    s.MasterWaiting = false;
    const bool nextChosen = done.Next.Right > 0 && done.Next.Left > 0;
    if (s.Active && !s.Serving && done.Next.Row <= 0) {
        s.MasterWaiting = true;
        answer.Wait = true;
        if (s.Partner.Left > 0 && s.Partner.Right > 0)
            answer.Notices << QStringLiteral("Double Strip: Must Wait for Bout on Strip ") + s.TargetStrip;
        return answer;
    }
    // Without both next fencers nothing would be shared, and every open bout would wrongly count
    // as free. An empty list of open bouts leaves `none` true.
    if (nextChosen && s.Active) {
        bool none = true;
        for (const SheetBout& bout : done.OpenBouts)
            if (!Shares(bout, done.Next)) none = false;
        s.NoMoreBouts = none;
    }
    if (s.NoMoreBouts && !s.Serving && s.Active) {
        s.BoutText = kNoMoreBoutsText;
        answer.Notices << QStringLiteral("Double Strip: ") + s.BoutText + QStringLiteral(" to Strip ") + s.TargetStrip;
        answer.HandOutEnded = true;
    }
    if (s.BoutText == kNoMoreBoutsText && s.Active) {
        SendBout(done);
        handedOut(QStringLiteral(" to Strip "), s.TargetStrip);
    }
    return answer;
}

HandOutAnswer HandOut::CompetitionFinished(bool tableauFollows) {
    HandOutAnswer answer;
    answer.Caption = kCaption;
    if (!state_.Active || state_.Serving) return answer;
    if (!tableauFollows) {
        // Without a tableau the partner stops and the link ends.
        state_ = {};
        return answer;
    }
    // The pool's hand-out is over; the tableau's bouts are handed out as its sheet completes them.
    const HandOutState linked = state_;
    // The reset also drops a waiting request and the last bout, so the strips' names are copied
    // out first.
    state_ = {};
    state_.Active = true;
    state_.PartnerStrip = linked.PartnerStrip;
    state_.TargetStrip = linked.TargetStrip;
    return answer;
}

}  // namespace kaq::doublestrip
