#pragma once
#include <QString>
#include <optional>

#include "link/pool_file_import.h"

// Load List with a FencingTime pool file: the competitors and the bout order of the file replace
// the list, the import window shows what the file held, and "Too many fencers!" and what was
// left out are told. A file that cannot be read leaves the list as it was.
namespace kaq::link {

// The file taken in, for its identifiers; nothing (the reason in *why) when it was not.
std::optional<PoolFile> LoadPoolFile(const QString& path, QString* why = nullptr);

}  // namespace kaq::link
