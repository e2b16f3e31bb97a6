/*
 * Translates between priority classes and nice values, and applies them to the running process.
 * Setting a class ends by reading the nice value back, so the caller learns what is really in
 * force.
 */
#include "platform/process_priority.h"

#include <sys/resource.h>

#include <cerrno>

namespace kaq::platform {

int NiceForClass(int priorityClass) {
    switch (priorityClass) {
    case kPriorityIdle: return 19;
    case kPriorityBelowNormal: return 5;
    case kPriorityAboveNormal: return -5;
    case kPriorityHigh: return -10;
    case kPriorityRealtime: return -20;
    default: return 0;
    }
}

// Takes whole ranges, since a nice value may be set from outside: 7 reads as below normal, -10 as
// high.
int ClassForNice(int nice) {
    if (nice >= 15) return kPriorityIdle;
    if (nice > 0) return kPriorityBelowNormal;
    if (nice == 0) return kPriorityNormal;
    if (nice > -10) return kPriorityAboveNormal;
    if (nice > -20) return kPriorityHigh;
    return kPriorityRealtime;
}

int GetProcessPriority() {
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return 0;
    return ClassForNice(nice);
}

int SetProcessPriority(int priorityClass) {
    // Refused without the right to raise priority: the class stays as it was.
    setpriority(PRIO_PROCESS, 0, NiceForClass(priorityClass));
    return GetProcessPriority();
}

}  // namespace kaq::platform
