// Holds a data folder as a running copy of the program would, for the single-copy tests:
// prints "locked" (or "busy"), then "activated" for each request to come forward.
#include <QCoreApplication>
#include <cstdio>

#include "platform/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kaq::platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.Acquire()) {
        std::puts("busy");
        return 1;
    }
    QObject::connect(&instance, &kaq::platform::SingleInstance::activateRequested, [] {
        std::puts("activated");
        std::fflush(stdout);
    });
    std::puts("locked");
    std::fflush(stdout);
    return app.exec();
}
