#pragma once
#include <QString>

namespace kaq::platform {

// The user's documents folder (empty when the system names none).
QString DocumentsFolder();
// This machine's name, as network remotes are told it (as it was when first asked).
QString MachineName();
// A file or folder of this machine as another machine on the network names it: two
// backslashes, the machine name, then the local path with each '/' written '\'.
QString NetworkPath(const QString& localPath);
// The operating system's name and major version (for the About window).
QString OsName();
int OsMajorVersion();
// How many processes run on the machine.
int CountProcesses();

}  // namespace kaq::platform
