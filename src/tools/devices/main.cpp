// kaq-devices: runs the remote receiver, repeater and game-pad code on fake buses from a script
// and prints the keys, score-sheet toggles and repeater writes they make. Reads the file named
// as the argument, or standard input.
#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/devices/devices_runner.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kaq-devices [script]\n";
        return kaq::tools::kDevicesMalformed;
    }
    // The remote settings window reads its file from the documents folder: keep it off the real one.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (argc == 2) {
        // A folder opens like a file and reads as an empty script: say so instead.
        std::error_code ec;
        if (std::filesystem::is_directory(argv[1], ec)) {
            std::cerr << "kaq-devices: " << argv[1] << " is a folder, not a script\n";
            return 1;
        }
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "kaq-devices: cannot read " << argv[1] << '\n';
            return 1;
        }
        return kaq::tools::RunDevices(file, std::cout, std::cerr);
    }
    return kaq::tools::RunDevices(std::cin, std::cout, std::cerr);
}
