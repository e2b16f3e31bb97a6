/*
 * Builds the paths of the data folder and of the state files in it, and makes the missing folders.
 * DataFolderPath follows the documents folder on each call, while Paths() holds a snapshot that
 * stays empty until SetUpDataFolder fills it. State files go through StateFileName, so that one
 * name gives one file where letter case counts.
 */
#include "core/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/common_services.h"

namespace kaq {

QString DataFolderPath() {
    QString documents = GetMyDocumentsPath();
    if (documents.isEmpty()) documents = QDir::homePath();
    // Every save asks for the folder: the path is made again only when the documents folder
    // changed, not parsed anew each time.
    thread_local QString from;
    thread_local QString path;
    // Each thread has its own cached pair, so no lock is needed; an empty path marks the first
    // call.
    if (path.isEmpty() || documents != from) {
        path = QDir(documents).filePath("REZIRader") + "/";
        from = documents;
    }
    return path;
}

QString SoundsFolderPath() {
    return DataFolderPath() + QStringLiteral("sounds/");
}

DataPaths& Paths() {
    static DataPaths paths;
    return paths;
}

void SetUpDataFolder() {
    DataPaths& p = Paths();
    QString documents = GetMyDocumentsPath();
    if (documents.isEmpty()) documents = QDir::homePath();
    p.DocumentsFolder = QDir::cleanPath(documents);
    p.DataDrive.clear();
    const QString program = QCoreApplication::applicationDirPath();
    // Cleaning resolves the "..": a program in /opt/kaq/bin gives /opt/kaq/.
    p.ProgramParentPath = QDir::cleanPath(program + QStringLiteral("/..")) + "/";

    const QString root = DataFolderPath();
    p.DataPath = root;
    p.GraphicsPath = root + QStringLiteral("graphics/");
    p.SoundsPath = root + QStringLiteral("sounds/");
    p.GraphicsFlagsPath = p.GraphicsPath + QStringLiteral("flags/");
    p.GraphicsPixPath = p.GraphicsPath + QStringLiteral("pix/");
    // Letter case matters here: these name the very folders above.
    p.PixPath = p.DocumentsFolder + QStringLiteral("/REZIRader/graphics/pix/");
    p.FlagsPath = p.DocumentsFolder + QStringLiteral("/REZIRader/graphics/flags/");

    // mkpath makes missing parents too, so the graphics folder comes with flags and pix; folders
    // that exist are left alone.
    for (const QString& folder : {p.DataPath, p.SoundsPath, p.GraphicsFlagsPath, p.GraphicsPixPath})
        QDir().mkpath(folder);
}

QString StateFileName(const QString& name) {
    static const QString known[] = {QStringLiteral("status"), QStringLiteral("undo"), QStringLiteral("unreset"),
                                    QStringLiteral("BoutStatus")};
    // The listed spelling is returned, not the caller's: "BOUTSTATUS" gives "BoutStatus.kaq". Pass
    // names without the ending, since "status.kaq" matches nothing here and becomes
    // "status.kaq.kaq".
    for (const QString& k : known)
        if (name.compare(k, Qt::CaseInsensitive) == 0) return k + QStringLiteral(".kaq");
    return name + QStringLiteral(".kaq");
}

QString StateFilePath(const QString& name) {
    return DataFolderPath() + StateFileName(name);
}

void DeleteFileAnyCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!dir.exists()) return;
    // The loop goes on after a match, so files that differ only in letter case all go.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) QFile::remove(dir.filePath(entry));
}

}  // namespace kaq
