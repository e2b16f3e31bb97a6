#pragma once
#include <QString>

namespace kaq {

// The confirmation word of the factory reset (compared after upper-casing the entry).
inline const QString kFactoryResetWord = QStringLiteral("PURGEALL");

// Deletes the settings and state files, runs the start-up sequence again and puts the factory
// settings and an empty single bout on the board.
void RestoreFactoryDefaults();

}  // namespace kaq
