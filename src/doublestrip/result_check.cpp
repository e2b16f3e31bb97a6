/*
 * Tests a reported result in stages and answers with the first fault found, as words an operator
 * can read. The fencers are compared first, by all four parts of their names, and the scores are
 * looked at only once both match. Nothing is stored between calls.
 */
#include "doublestrip/result_check.h"

namespace kaq::doublestrip {
namespace {

bool SameFencer(const ResultSide& side, const FencerBlock& block) {
    return side.DisplayName == block.DisplayName && side.LastName == block.LastName &&
           side.FirstName == block.FirstName && side.MiddleName == block.MiddleName;
}

}  // namespace

QString ResultFault(const DoneMessage& done, const FencerBlock& right, const FencerBlock& left, int limit) {
    if (!SameFencer(done.Right, right) || !SameFencer(done.Left, left))
        return QStringLiteral("its fencers are not %1 and %2").arg(right.DisplayName, left.DisplayName);
    return ScoreFault(done, limit);
}

QString ScoreFault(const DoneMessage& done, int limit) {
    for (int score : {done.Right.Score, done.Left.Score})
        if (score < 0 || score > limit) return QStringLiteral("a score is outside 0 to %1").arg(limit);
    // Equal flags mean neither side won or both did. Past this check exactly one is set, so
    // Right.Won alone picks winner and loser below.
    if (done.Right.Won == done.Left.Won) return QStringLiteral("it names no single winner");
    // A bout ends with the winner ahead or level (priority); only a fencer who left it may have
    // been ahead.
    const ResultSide& winner = done.Right.Won ? done.Right : done.Left;
    const ResultSide& loser = done.Right.Won ? done.Left : done.Right;
    const bool loserLeft = loser.Withdrawn || loser.BlackCard;
    // A 10 to 12 win passes only if the loser withdrew or has a black card.
    if (winner.Score < loser.Score && !loserLeft) return QStringLiteral("the winner has fewer touches");
    return {};
}

}  // namespace kaq::doublestrip
