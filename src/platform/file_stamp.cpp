/*
 * Turns one stat call into a comparable stamp, encoding a QString path first.
 */
#include "platform/file_stamp.h"

#include <QFile>
#include <sys/stat.h>

namespace kaq::platform {

std::optional<FileStamp> StampOf(const QString& path) {
    return StampOf(QFile::encodeName(path));
}

std::optional<FileStamp> StampOf(const QByteArray& localPath) {
    struct stat st {};
    // stat follows symbolic links, so a link gets its target's stamp.
    if (::stat(localPath.constData(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                     static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace kaq::platform
