// kaq-replay: feeds a script of scoring-box samples through the scoring engine and prints the
// parallel-port lamp byte as it changes. Reads the file named as the argument, or standard input.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/replay/replay_runner.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kaq-replay [script]\n";
        return kaq::tools::kReplayMalformed;
    }
    if (argc == 2) {
        // A folder opens like a file and reads as an empty script: say so instead.
        std::error_code ec;
        if (std::filesystem::is_directory(argv[1], ec)) {
            std::cerr << "kaq-replay: " << argv[1] << " is a folder, not a script\n";
            return 1;
        }
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "kaq-replay: cannot read " << argv[1] << '\n';
            return 1;
        }
        return kaq::tools::RunReplay(file, std::cout, std::cerr);
    }
    return kaq::tools::RunReplay(std::cin, std::cout, std::cerr);
}
