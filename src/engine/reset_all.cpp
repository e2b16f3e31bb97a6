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
    BoutData& bout = TheBout();
    struct Parts {
        ClockState Clock;
        BoutState Score;
        LampState Lamps;
        SampleState Samples;
        SoftTimers Timers;
        CyranoResendState CyranoResend;
        WeaponTimings Timings;
        DoubleVerdict Double;
        TieScoreAnswer TieAnswer;
    };
    static_assert(sizeof(Parts) == sizeof(BoutData), "a part added to the bout is made fresh here too");
    MakeFresh(bout.Clock);
    MakeFresh(bout.Score);
    MakeFresh(bout.Lamps);
    MakeFresh(bout.Samples);
    MakeFresh(bout.Timers);
    MakeFresh(bout.CyranoResend);
    MakeFresh(bout.Timings);
    MakeFresh(bout.Double);
    bout.TieAnswer = TieScoreAnswer::None;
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
