/*
 * Turns strip names into numbers and those into ports; the caller keeps the list of other names,
 * whose order fixes their numbers.
 */
#include "settings/strip_numbering.h"

#include "core/status_store.h"

namespace kaq::settings {

int StripNameToNumber(QString& name, QStringList& stripNames) {
    name = name.toUpper();
    if (const auto number = StripNameAsNumber(name); number && *number < 128) return *number;
    if (const auto pod = PodStripNumber(name)) return *pod;
    qsizetype index = stripNames.indexOf(name);
    if (index < 0) {
        stripNames.append(name);
        index = stripNames.size() - 1;
    }
    return 512 + static_cast<int>(index);
}

int StripLocalPort(int stripNumber) {
    return 65537 - 2 * stripNumber;
}

bool StripPortsValid(int stripNumber) {
    // Strip 1 has ports 65535 and 65534, strip 32767 has 3 and 2; strip 32768 would need port 0.
    return stripNumber >= 1 && stripNumber <= 32767;
}

}  // namespace kaq::settings
