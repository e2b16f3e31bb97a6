#pragma once
#include <QString>

namespace kaq {

// The data folder, "REZIRader" under the user's documents folder (the home folder when the
// system names no documents folder), with a trailing slash.
QString DataFolderPath();

}  // namespace kaq
