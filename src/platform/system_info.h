#pragma once
#include <QString>

namespace kaq::platform {

// The user's documents folder (empty when the system names none).
QString DocumentsFolder();
// This machine's name, as network remotes are told it.
QString MachineName();
// The operating system's name and major version (for the About window).
QString OsName();
int OsMajorVersion();
// How many processes run on the machine.
int CountProcesses();

}  // namespace kaq::platform
