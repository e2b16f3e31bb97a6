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

KAQ_UNTRACED void ResetAll() {
    kaq::ResetAll();
    MakeFresh<TheBout>();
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
