/*
 * Holds the one view state that bout operations write and the scoreboard reads.
 */
#include "engine/bout_view.h"

namespace kaq::engine {
namespace {
BoutViewState gView;
}  // namespace

BoutViewState& BoutView() {
    return gView;
}

unsigned CardColour(int card) {
    switch (card) {
    case 1: return kCardYellow;
    case 2: return kCardRed;
    // Any number except 1 or 2 counts as no card.
    default: return kCardNone;
    }
}

}  // namespace kaq::engine
