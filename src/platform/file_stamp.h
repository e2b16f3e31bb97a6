#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace kaq::platform {

// Which file stands at a path and when it last changed: enough to tell that a file seen before
// was neither replaced nor written since. One status call, no file opened.
struct FileStamp {
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Nothing when no file can be seen at `path`.
std::optional<FileStamp> StampOf(const QString& path);
// The same for a path already in the file system's encoding (QFile::encodeName), for a file
// looked at again and again.
std::optional<FileStamp> StampOf(const QByteArray& localPath);

}  // namespace kaq::platform
