#include "platform/hid_descriptor.h"

namespace kaq::platform {

bool DescriptorNumbersReports(const std::uint8_t* descriptor, std::size_t size) {
    constexpr std::uint8_t kLongItem = 0xFE;
    constexpr std::uint8_t kReportIdTagAndType = 0x84;  // global item, tag 8
    std::size_t i = 0;
    while (descriptor && i < size) {
        const std::uint8_t prefix = descriptor[i];
        if (prefix == kLongItem) {
            // Long item: data size in the next byte, then its tag, then the data.
            if (i + 1 >= size) break;
            i += 3 + descriptor[i + 1];
            continue;
        }
        const std::size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if ((prefix & 0xFC) == kReportIdTagAndType) return true;
        i += 1 + dataSize;
    }
    return false;
}

}  // namespace kaq::platform
