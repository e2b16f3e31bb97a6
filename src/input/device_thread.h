#pragma once
#include <functional>

// The one thread that talks to the USB repeaters and opens and closes the FTDI devices. A USB
// write takes about a millisecond and opening a device several, while the scoring box's reports
// must be decided within two: the program's loop hands such work over here and goes on. Work
// runs in the order it was handed over, so the repeaters see the lamp changes in order and a
// scan closes a board only after the writes queued before it.
namespace kaq::input {

// Queues `work`; the thread starts with the first.
void RunOnDeviceThread(std::function<void()> work);
// Waits until everything queued so far has run (tests, tools, the shutdown).
void WaitForDeviceThread();
// Runs what is queued, then ends the thread (the shutdown; a later RunOnDeviceThread starts it
// again).
void StopDeviceThread();

}  // namespace kaq::input
