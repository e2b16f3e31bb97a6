#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstdlib>
#include <optional>

#include "platform/file_stamp.h"

namespace kaq::platform {

namespace {

// What the documents folder is found from: the environment and the user's folder settings file.
struct DocumentsSource {
    QByteArray Home;
    QByteArray ConfigHome;
    QByteArray DocumentsDir;
    QByteArray UserDirsPath;  // the settings file, as the file system names it
    std::optional<FileStamp> UserDirs;

    // Unset and empty read the same, as qgetenv has them.
    static bool Reads(const QByteArray& kept, const char* name) {
        const char* value = std::getenv(name);
        return value ? kept == value : kept.isEmpty();
    }
    // Whether the environment reads as it did: compared where it stands, nothing copied.
    bool SameEnvironment() const {
        return Reads(Home, "HOME") && Reads(ConfigHome, "XDG_CONFIG_HOME") && Reads(DocumentsDir, "XDG_DOCUMENTS_DIR");
    }
    static DocumentsSource Now() {
        DocumentsSource s{qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DOCUMENTS_DIR"), {}, {}};
        const QString config = s.ConfigHome.isEmpty() ? QDir::homePath() + QStringLiteral("/.config")
                                                      : QFile::decodeName(s.ConfigHome);
        s.UserDirsPath = QFile::encodeName(config + QStringLiteral("/user-dirs.dirs"));
        s.UserDirs = StampOf(s.UserDirsPath);
        return s;
    }
};

}  // namespace

QString DocumentsFolder() {
    // Every look-up reads and parses the user's folder settings: the answer is kept while the
    // environment and that file stay as they were (tests move HOME; a user may edit the file).
    // Asked on every save: an unchanged environment is told by comparing it in place, and the
    // file by one status call on its path made before.
    static QMutex guard;
    static std::optional<DocumentsSource> source;
    static QString folder;
    const QMutexLocker lock(&guard);
    if (source && source->SameEnvironment() && StampOf(source->UserDirsPath) == source->UserDirs) return folder;
    source = DocumentsSource::Now();
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString MachineName() {
    // Read once: every network path and status message names the machine.
    static const QString name = QSysInfo::machineHostName();
    return name;
}

QString NetworkPath(const QString& localPath) {
    QString path = localPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("\\\\") + MachineName() + path;
}

QString OsName() {
    return QSysInfo::prettyProductName();
}

int OsMajorVersion() {
    return QSysInfo::kernelVersion().section('.', 0, 0).toInt();
}

int CountProcesses() {
    int count = 0;
    const auto entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool numeric = false;
        name.toInt(&numeric);
        if (numeric) ++count;
    }
    return count;
}

}  // namespace kaq::platform
