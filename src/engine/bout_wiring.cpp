/*
 * Connects the bout engine to the main loop and the scoring-box link. The loop's service entries
 * get lambdas that forward to the engine's own functions, and the box link then gets its sample
 * handler and clock tick as a pair.
 */
#include "engine/bout_wiring.h"

#include "core/kaq_state.h"
#include "core/services.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_end.h"
#include "engine/box_transport.h"
#include "engine/clock_steps.h"
#include "engine/priority_draw.h"
#include "engine/sample_processing.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"

namespace kaq::engine {

void RegisterBoutEngine() {
    Services& services = Registered();
    services.ResetClock = [] { ResetClock(); };
    services.CheckBoutComplete = [] { CheckBoutComplete(); };
    services.RunPriority = [] { RunPriority(); };
    RegisterStatusFiles();

    // Keep the sample processor the transport already has; only the clock tick is ours.
    SampleProcessor samples = BoxLink().ProcessSamples;
    // An empty handler is filled before the pair is installed; one that is already set is passed
    // back unchanged.
    if (!samples) {
        samples = [](const std::uint8_t* a, const std::uint8_t* b, int n) { ProcessSamples(a, b, n); };
    }
    SetBoxCallbacks(samples, [] { UpdateClock(); });
}

}  // namespace kaq::engine
