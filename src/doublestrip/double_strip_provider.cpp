#include "doublestrip/double_strip_provider.h"

namespace kaq::doublestrip {

void InstallDoubleStripProvider() {
    static DoubleStripProvider provider;
    Provider<DoubleStrip>::Install(&provider);
}

}  // namespace kaq::doublestrip
