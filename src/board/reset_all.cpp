/*
 * Puts the engine's state back first, then makes the board's two states fresh.
 */
#include "board/reset_all.h"

#include "board/board_procedures.h"
#include "core/reset_all.h"
#include "engine/reset_all.h"

namespace kaq::board {

KAQ_UNTRACED void ResetAll() {
    engine::ResetAll();
    MakeFresh<FencerDisplay>();
    MakeFresh<UpNext>();
}

}  // namespace kaq::board
