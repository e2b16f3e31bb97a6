#pragma once

namespace kaq::platform {

// Priority classes by their Windows values, as the program names them.
enum PriorityClass : int {
    kPriorityNormal = 32,
    kPriorityIdle = 64,
    kPriorityHigh = 128,
    kPriorityRealtime = 256,
    kPriorityBelowNormal = 16384,
    kPriorityAboveNormal = 32768,
};

// The class of this process, read from its nice value.
int GetProcessPriority();
// Sets this process's class (a nice value; raising it needs the right to do so) and returns
// the class in force afterwards. Never touches other processes.
int SetProcessPriority(int priorityClass);

// The nice value a class stands for, and the class a nice value falls in.
int NiceForClass(int priorityClass);
int ClassForNice(int nice);

}  // namespace kaq::platform
