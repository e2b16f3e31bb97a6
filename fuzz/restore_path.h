#pragma once
// The start-up's restore path over the files a fuzz target makes: the program's parts are
// installed and the program started once in this process (offscreen, in the run's own HOME, no
// scoring box); then each input is written into the data folder and restored as a start-up
// restores it, sheets, link and double strip included. A file that cannot be read must be refused
// whole, with its notice and its ".rejected" copy, and stay where it was.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/program_parts.h"
#include "core/data_folder.h"
#include "core/program_entry.h"
#include "core/state_file.h"
#include "engine/box_transport.h"
#include "engine/status_files.h"

namespace kaq::fuzz {

// The application and the program's windows stay to the end of the process, and are left to the
// system then: the parts are statics whose windows would otherwise go after the application's own
// statics. (The process only ever exits this way once every input has run without a fault.)
inline void StartTheProgramOnce() {
    static int argc = 1;
    static char name[] = "kaq";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        new QApplication(argc, argv);
        app::InstallProgramParts();
        engine::SetNoBox(true);
        StartProgram();
        std::atexit([] { std::_Exit(0); });
        return true;
    }();
    (void)started;
}

// `files` (name and bytes) become the data folder's state files, and the status is restored as
// at start-up, the crash copy taken in.
inline void RestoreAtStartUp(const std::vector<std::pair<QString, QByteArray>>& files) {
    StartTheProgramOnce();
    const QString folder = DataFolderPath();
    for (const QString& file : QDir(folder).entryList({"*.kaq", "*.kaq.*", "*.kaqs"}, QDir::Files))
        QFile::remove(folder + file);
    for (const auto& [file, bytes] : files)
        if (!ReplaceFile(folder + file, bytes)) __builtin_trap();
    engine::FileNotices() = {};
    engine::LoadStatus(QStringLiteral("status"), true);
    // What the restore left to the event loop (a sheet shown, a notice) runs now, in this run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A file the reader refused: told, kept aside byte for byte, and (`stays`) still in place.
inline void ExpectRefused(const QString& file, const QByteArray& bytes, bool stays) {
    const QString path = DataFolderPath() + file;
    if (!engine::FileNotices().Last.contains(file + QStringLiteral(" could not be read"))) __builtin_trap();
    if (ReadWholeFile(path + QStringLiteral(".rejected")) != bytes) __builtin_trap();
    if (stays && ReadWholeFile(path) != bytes) __builtin_trap();
}

}  // namespace kaq::fuzz
