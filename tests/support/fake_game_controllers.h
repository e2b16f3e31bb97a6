#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/game_controllers.h"

namespace kaq::test {

// One fake pad: the state the test sets, seen by every handle opened on it after the next
// Update. Starts centred: axes and sliders in the middle, hats centred, no button held.
struct FakePadState {
    std::string guid;
    std::string name;
    bool openable = true;
    bool attached = true;  // unplugged: reads fail
    platform::JoystickState now;
    platform::JoystickState seen;  // as of the last Update
    int opens = 0;
    int liveHandles = 0;

    FakePadState() {
        now.Axes.fill(32768);
        now.Sliders.fill(32768);
        now.Povs.fill(-1);
        seen = now;
    }
    void Button(int number, bool held) { now.Buttons[static_cast<std::size_t>(number - 1)] = held ? 128 : 0; }
};

class FakePad final : public platform::GameController {
public:
    explicit FakePad(std::shared_ptr<FakePadState> s) : s_(std::move(s)) { ++s_->liveHandles; }
    ~FakePad() override { --s_->liveHandles; }
    bool Read(platform::JoystickState& state) override {
        if (!s_->attached) return false;
        state = s_->seen;
        return true;
    }

private:
    std::shared_ptr<FakePadState> s_;
};

// Pads the test plugs in and out.
class FakeGameControllers final : public platform::GameControllers {
public:
    std::vector<std::shared_ptr<FakePadState>> pads;
    int updates = 0;

    std::shared_ptr<FakePadState> Plug(const std::string& name, const std::string& guid = {}) {
        auto pad = std::make_shared<FakePadState>();
        pad->name = name;
        pad->guid = guid.empty() ? "{pad-" + std::to_string(pads.size() + 1) + "}" : guid;
        pads.push_back(pad);
        return pad;
    }
    void Unplug(const std::shared_ptr<FakePadState>& pad) {
        pad->attached = false;
        std::erase(pads, pad);
    }

    std::vector<platform::GameControllerInfo> Attached() override {
        std::vector<platform::GameControllerInfo> out;
        for (const auto& p : pads) out.push_back({p->guid, p->name});
        return out;
    }
    std::unique_ptr<platform::GameController> Open(const std::string& guid) override {
        for (auto& p : pads)
            if (p->guid == guid && p->openable) {
                ++p->opens;
                return std::make_unique<FakePad>(p);
            }
        return nullptr;
    }
    void Update() override {
        ++updates;
        for (auto& p : pads) p->seen = p->now;
    }
};

}  // namespace kaq::test
