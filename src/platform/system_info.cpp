#include "platform/system_info.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

namespace kaq::platform {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
