#pragma once
#include <QString>

namespace kaq {

// The data folder, "REZIRader" under the user's documents folder (the home folder when the
// system names no documents folder), with a trailing slash.
QString DataFolderPath();
// The sounds sub-folder of the data folder, with a trailing slash.
QString SoundsFolderPath();

// The folders the program keeps its files in, each ending in a slash.
struct DataPaths {
    QString DocumentsFolder;    // the documents folder without its drive
    QString DataDrive;          // empty: this system has no drive letters
    QString ProgramParentPath;  // the folder above the program's own
    QString DataPath;           // the data folder
    QString GraphicsPath;       // lamp and logo pictures
    QString SoundsPath;         // sound files and sounds.kaq
    QString GraphicsFlagsPath;  // flag pictures
    QString GraphicsPixPath;    // photos and club logos
    // The same two folders without the drive, as the paths sent to network remotes name them.
    QString PixPath;
    QString FlagsPath;
};

DataPaths& Paths();

// Works out the paths from the documents folder and makes the folders that are missing (a
// first start, or a folder removed by hand), so every later write has somewhere to go.
void SetUpDataFolder();

// The one spelling of a state file's name: "status", "Status" and "STATUS" all give
// "status.kaq"; likewise "undo.kaq", "unreset.kaq" and "BoutStatus.kaq". Other names get
// ".kaq" appended as they are.
QString StateFileName(const QString& name);
// DataFolderPath() followed by StateFileName(name).
QString StateFilePath(const QString& name);

// The data files the shutdown and the factory reset remove, by their real names.
inline const QString kStatusFile = QStringLiteral("status.kaq");
inline const QString kUndoFile = QStringLiteral("undo.kaq");
inline const QString kBoutStatusFile = QStringLiteral("BoutStatus.kaq");

// Deletes a file of `folder` whatever the letter case of its name on disk. Missing is fine.
void DeleteFileAnyCase(const QString& folder, const QString& name);

}  // namespace kaq
