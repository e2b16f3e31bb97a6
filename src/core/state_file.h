#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace kaq {

// Replaces a state file whole: the bytes go to a temporary file beside it, which is flushed
// and then renamed over the old one, so a crash or a full disk never leaves half a file.
// Returns false (and the reason in *error) when the file could not be written; the old
// file is then untouched.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The whole content of a file; nullopt when it is missing or unreadable.
std::optional<QByteArray> ReadWholeFile(const QString& path);

}  // namespace kaq
