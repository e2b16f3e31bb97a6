/*
 * Environment variables are process-wide, so overlapping instances must end in reverse order of
 * creation to restore the right values.
 */
#include "support/temp_home.h"

#include <QDir>
#include <cstdlib>

namespace kaq::test {

TempHome::TempHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    QDir(dir_.path()).mkpath("Documents");
    QDir(dir_.path()).mkpath(".config");
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toLocal8Bit());
}

TempHome::~TempHome() {
    qputenv("HOME", oldHome_);
    // qgetenv gives an empty array for an unset variable, so empty goes back to unset.
    if (oldConfig_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig_);
}

}  // namespace kaq::test
