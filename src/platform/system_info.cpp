#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>

#include "platform/file_stamp.h"

namespace kaq::platform {

namespace {

// What the documents folder is found from: the environment and the user's folder settings file.
struct DocumentsSource {
    QByteArray Home;
    QByteArray ConfigHome;
    QByteArray DocumentsDir;
    std::optional<FileStamp> UserDirs;

    static DocumentsSource Now() {
        DocumentsSource s{qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DOCUMENTS_DIR")};
        const QString config = s.ConfigHome.isEmpty() ? QDir::homePath() + QStringLiteral("/.config")
                                                      : QFile::decodeName(s.ConfigHome);
        s.UserDirs = StampOf(config + QStringLiteral("/user-dirs.dirs"));
        return s;
    }
    bool operator==(const DocumentsSource&) const = default;
};

}  // namespace

QString DocumentsFolder() {
    // Every look-up reads and parses the user's folder settings: the answer is kept while the
    // environment and that file stay as they were (tests move HOME; a user may edit the file).
    static QMutex guard;
    static std::optional<DocumentsSource> source;
    static QString folder;
    DocumentsSource now = DocumentsSource::Now();
    const QMutexLocker lock(&guard);
    if (source != now) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        source = std::move(now);
    }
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
