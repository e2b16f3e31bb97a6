#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Game pads and joysticks, read as one state of six axes, two sliders, four hats and 32
// buttons: axes and sliders 0..65535 (centre 32767/32768), hats in hundredths of a degree
// clockwise from north (0..35999) or -1 when centred, buttons with bit 128 set while held.
namespace kaq::platform {

struct JoystickState {
    std::array<std::int32_t, 6> Axes{};     // X, Y, Z, X rotation, Y rotation, Z rotation
    std::array<std::int32_t, 2> Sliders{};  //
    std::array<std::int32_t, 4> Povs{};     // hats
    std::array<std::uint8_t, 32> Buttons{};
};

struct GameControllerInfo {
    std::string Guid;  // names this very device while it stays attached
    std::string Name;  // what the device calls itself
};

class GameController {
public:
    virtual ~GameController() = default;
    // The state as of the last Update. False when the device cannot be read (unplugged).
    virtual bool Read(JoystickState& state) = 0;
};

class GameControllers {
public:
    virtual ~GameControllers() = default;
    // The attached controllers in the system's order; none without the library or permission.
    virtual std::vector<GameControllerInfo> Attached() = 0;
    // nullptr when no attached controller has that GUID (exactly) or it cannot be opened.
    virtual std::unique_ptr<GameController> Open(const std::string& guid) = 0;
    // Fetches the newest state of every open controller.
    virtual void Update() = 0;
};

// The machine's controllers through SDL2.
GameControllers& SystemGameControllers();

}  // namespace kaq::platform
