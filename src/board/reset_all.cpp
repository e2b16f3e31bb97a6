#include "board/reset_all.h"

#include "board/board_procedures.h"
#include "engine/reset_all.h"

namespace kaq::board {

void ResetAll() {
    engine::ResetAll();
    FencerDisplay() = {};
    UpNext() = {};
}

}  // namespace kaq::board
