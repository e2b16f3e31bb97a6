#pragma once

namespace kaq::engine {

// Puts the bout engine's operations into the main loop's services (ResetClock,
// CheckBoutComplete, RunPriority), into the touch pipeline's outputs (the automatic halt, the
// touch awards, the touch limit, the weapon, the rest break and the settings it asks about) and
// makes UpdateClock the transport's clock tick. Called once at start-up.
void RegisterBoutEngine();

}  // namespace kaq::engine
