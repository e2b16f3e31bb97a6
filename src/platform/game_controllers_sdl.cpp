#include <SDL.h>

#include "platform/game_controllers.h"

namespace kaq::platform {
namespace {

constexpr std::int32_t kAxisCentre = 32768;
constexpr int kAxes = 6;
constexpr int kSliders = 2;

// Hundredths of a degree clockwise from north, as the hat points; -1 when centred.
std::int32_t HatDirection(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

class SdlGameController final : public GameController {
public:
    explicit SdlGameController(SDL_Joystick* joystick) : joystick_(joystick) {}
    ~SdlGameController() override { SDL_JoystickClose(joystick_); }

    bool Read(JoystickState& state) override {
        if (!SDL_JoystickGetAttached(joystick_)) return false;
        // SDL gives -32768..32767; an axis the device lacks stands in the middle.
        const int axes = SDL_JoystickNumAxes(joystick_);
        auto axis = [&](int i) {
            return i < axes ? std::int32_t(SDL_JoystickGetAxis(joystick_, i)) + kAxisCentre : kAxisCentre;
        };
        for (int i = 0; i < kAxes; ++i) state.Axes[static_cast<std::size_t>(i)] = axis(i);
        for (int i = 0; i < kSliders; ++i) state.Sliders[static_cast<std::size_t>(i)] = axis(kAxes + i);
        const int hats = SDL_JoystickNumHats(joystick_);
        for (int i = 0; i < static_cast<int>(state.Povs.size()); ++i)
            state.Povs[static_cast<std::size_t>(i)] = i < hats ? HatDirection(SDL_JoystickGetHat(joystick_, i)) : -1;
        const int buttons = SDL_JoystickNumButtons(joystick_);
        for (int i = 0; i < static_cast<int>(state.Buttons.size()); ++i)
            state.Buttons[static_cast<std::size_t>(i)] = i < buttons && SDL_JoystickGetButton(joystick_, i) ? 128 : 0;
        return true;
    }

private:
    SDL_Joystick* joystick_;
};

class SdlGameControllers final : public GameControllers {
public:
    std::vector<GameControllerInfo> Attached() override {
        std::vector<GameControllerInfo> found;
        if (!Ready()) return found;
        SDL_JoystickUpdate();
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_JoystickNameForIndex(i);
            found.push_back({GuidOf(i), name ? name : ""});
        }
        return found;
    }

    std::unique_ptr<GameController> Open(const std::string& guid) override {
        if (!Ready()) return nullptr;
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (GuidOf(i) != guid) continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            return joystick ? std::make_unique<SdlGameController>(joystick) : nullptr;
        }
        return nullptr;
    }

    void Update() override {
        if (ready_) SDL_JoystickUpdate();
    }

private:
    // The joystick part of SDL, started on first use. Without it (no library support, no
    // input devices readable) there are no controllers.
    bool Ready() {
        if (tried_) return ready_;
        tried_ = true;
        // The program's windows are Qt's: SDL must read the pads whatever window is in front,
        // and must leave the termination signals to the program.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ready_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        return ready_;
    }

    // The model's GUID names every pad of one kind alike, so the instance number makes it this
    // very device.
    static std::string GuidOf(int index) {
        char text[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
        return "{" + std::string(text) + "}-" + std::to_string(SDL_JoystickGetDeviceInstanceID(index));
    }

    bool tried_ = false;
    bool ready_ = false;
};

}  // namespace

GameControllers& SystemGameControllers() {
    static SdlGameControllers controllers;
    return controllers;
}

}  // namespace kaq::platform
