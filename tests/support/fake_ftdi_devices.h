#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ftdi_devices.h"

namespace kaq::test {

// FTDI devices the test plugs in and out: each question takes the next count of the list, the
// last one standing once the list is used up (none attached when it is empty).
class FakeFtdiDevices final : public platform::FtdiDevices {
public:
    std::vector<std::optional<int>> counts;
    int questions = 0;

    std::optional<int> Count() override {
        const std::size_t at = static_cast<std::size_t>(questions++);
        if (counts.empty()) return 0;
        return counts[at < counts.size() ? at : counts.size() - 1];
    }
};

}  // namespace kaq::test
