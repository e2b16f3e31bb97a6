#include <gtest/gtest.h>

#include <vector>

#include "platform/hid_descriptor.h"

namespace kaq::platform {
namespace {

// Whether reports carry their id must come from real Report ID items, not from a 0x85 that
// is only the data of another item.
TEST(HidDescriptor, OnlyAReportIdItemNumbersTheReports) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool numbered;
    };
    const Case cases[] = {
        {"vendor page, 64-byte input report",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF,
          0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0xC0},
         false},
        {"report id 1", {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x95, 0x40, 0x81, 0x02, 0xC0}, true},
        {"0x85 as a usage page's data", {0x06, 0x85, 0xFF, 0x09, 0x85, 0xA1, 0x01, 0xC0}, false},
        {"0x85 inside a four-byte item", {0x27, 0x85, 0x85, 0x85, 0x85, 0xC0}, false},
        {"0x85 inside a long item", {0xFE, 0x02, 0x10, 0x85, 0x01, 0xC0}, false},
        {"report id after a long item", {0xFE, 0x01, 0x10, 0x85, 0x85, 0x02}, true},
        {"truncated inside an item", {0x06, 0x00}, false},
        {"truncated long item", {0xFE}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescriptorNumbersReports(c.bytes.data(), c.bytes.size()), c.numbered) << c.name;
    }
    EXPECT_FALSE(DescriptorNumbersReports(nullptr, 4));
}

}  // namespace
}  // namespace kaq::platform
