#include "engine/reset_all.h"

#include "core/reset_all.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "engine/priority_draw.h"
#include "engine/repeater_output.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "engine/status_restore.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"

namespace kaq::engine {
namespace {

// The bout part by part: a case that changed the score or the weapon has only that part copied,
// not the clock with its 12 KB halt history. A fresh bout is made of fresh parts.
KAQ_UNTRACED void MakeBoutFresh() {
    // Bound by name, one for each part: a part added to the bout stops this from compiling until
    // it is made fresh here too.
    auto& [clock, score, lamps, samples, timers, timings, doubleVerdict, tieAnswer] = TheBout();
    MakeFresh(clock);
    MakeFresh(score);
    MakeFresh(lamps);
    MakeFresh(samples);
    MakeFresh(timers);
    MakeFresh(timings);
    MakeFresh(doubleVerdict);
    tieAnswer = TieScoreAnswer::None;
}

}  // namespace

KAQ_UNTRACED void ResetAll() {
    kaq::ResetAll();
    MakeBoutFresh();
    ResetBoxLink();
    MakeFresh<BoutView>();
    MakeFresh<Parameters>();
    MakeFresh<TimeDefaults>();
    MakeFresh<StartUpFiles>();
    MakeFresh<RestoredView>();
    MakeFresh<FileNotices>();
    MakeFresh<Repeaters>();
    MakeFresh<RepeaterPorts>();
    ResetPriorityDraw();
    ResetPriorityRandomSource();
    ResetUndoScoresheet();
    ResetTimeDialogs();
}

}  // namespace kaq::engine
