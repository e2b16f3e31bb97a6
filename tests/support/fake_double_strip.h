#pragma once
#include <string>

#include "core/double_strip.h"
#include "support/call_log.h"

namespace kaq::test {

// The double strip as the test sets it (a strip on its own by default); the offer of the strip
// its withdrawal and its closing are written into `log` ("OfferDoubleStrip",
// "WithdrawDoubleStrip", "CloseDoubleStrip"), and so is a competition put on the strip
// ("CompetitionBegins").
class FakeDoubleStrip final : public DoubleStrip {
public:
    explicit FakeDoubleStrip(CallLog& log) : log_(log) {}

    bool linkActive = false;
    bool serving = false;
    bool windowVisible = false;

    bool LinkActive() override { return linkActive; }
    bool Serving() override { return serving; }
    void Offer() override { log_.push_back("OfferDoubleStrip"); }
    void Withdraw() override { log_.push_back("WithdrawDoubleStrip"); }
    void Close() override { log_.push_back("CloseDoubleStrip"); }
    void ShowWindow() override { log_.push_back("ShowDoubleStripWindow"); }
    void CompetitionBegins() override { log_.push_back("CompetitionBegins"); }
    bool FocusWindowIfVisible() override {
        if (windowVisible) log_.push_back("FocusDoubleStripWindow");
        return windowVisible;
    }

private:
    CallLog& log_;
};

}  // namespace kaq::test
