#include <gtest/gtest.h>

#include <QApplication>

#include "support/fake_system_commands.h"
#include "support/temp_home.h"

// The sanitizer runtime of our compiler takes some dynamic TLS blocks of this glibc for those of
// a much older one and crashes in its leak check at exit, depending only on where the blocks land
// in memory. Not following dynamic TLS avoids that; leaks are still found everywhere else.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    // No test may touch the real documents folder or settings: give the whole run its own HOME.
    kaq::test::TempHome home;
    // Nor start a program or turn the machine off: what would have run is only recorded.
    kaq::test::FakeSystemCommands commands;
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Nor send a datagram beyond the machine, however the tests are started.
    if (qEnvironmentVariableIsEmpty("KAQ_BROADCAST_ADDRESS")) qputenv("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    // A test binary started by hand finds the fixtures and the programs of the tree it was built in.
    if (qEnvironmentVariableIsEmpty("KAQ_FIXTURES")) qputenv("KAQ_FIXTURES", KAQ_DEFAULT_FIXTURES);
    if (qEnvironmentVariableIsEmpty("KAQ_BIN")) qputenv("KAQ_BIN", KAQ_DEFAULT_BIN);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
