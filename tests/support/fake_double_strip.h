#pragma once
#include <string>
#include <vector>

#include "core/double_strip.h"

namespace kaq::test {

// The double strip as the test sets it (a strip on its own by default); the offer of the strip
// is written into `log` ("OfferDoubleStrip").
class FakeDoubleStrip final : public DoubleStrip {
public:
    explicit FakeDoubleStrip(std::vector<std::string>& log) : log_(log) {}

    bool linkActive = false;
    bool serving = false;

    bool LinkActive() override { return linkActive; }
    bool Serving() override { return serving; }
    void Offer() override { log_.push_back("OfferDoubleStrip"); }

private:
    std::vector<std::string>& log_;
};

}  // namespace kaq::test
