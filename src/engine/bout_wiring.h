#pragma once

namespace kaq::engine {

// Puts the bout engine's operations into the main loop's services (ResetClock,
// CheckBoutComplete, RunPriority) and makes UpdateClock the transport's clock tick. Called once
// at start-up.
void RegisterBoutEngine();

}  // namespace kaq::engine
