#pragma once
#include <QString>
#include <functional>
#include <optional>

// What the engine shows or asks of windows it does not own. The windows register their own
// at start-up; until then each entry does nothing (or answers the plain case), so the engine
// runs and tests alone.
namespace kaq::engine {

// The scoring-box link state as a button colour.
enum class LinkColour { Red, Green, Blue, Black };

struct EngineHooks {
    // The scoreboard's speaker picture: muted or not.
    std::function<void(bool muted)> ShowSpeaker;
    // The key pad is up: the mute command then does nothing.
    std::function<bool()> KeyPadVisible;
    // The sound card's speaker mute; true when the card took it.
    std::function<bool(bool muted)> SetSpeakerMute;

    // The link colour on the scoreboard's configuration button, and (when `alsoAbout`) on the
    // configuration window's About button as well.
    std::function<void(LinkColour colour, bool alsoAbout)> ShowLinkColour;
    // The number of HID relay boards the last scan found (the sound window adds its USB repeaters).
    std::function<void(int relayBoards)> ShowRelayBoardCount;
    // The About window's poll-rate label: mean poll interval in 10 µs units; `flash` alternates.
    std::function<void(long avgPollTime, bool flash)> ShowPollRate;
    // The About window with the link counters; a counter below 1 is not shown.
    std::function<void(std::optional<long> lostFrames, std::optional<long> naks)> ShowLinkStatsWindow;
    // The scoreboard has the focus (lost reports only count then).
    std::function<bool()> ScoreboardFocused;

    // The scoreboard's title line, and whether the scoreboard is narrow (below 800 pixels).
    std::function<void(const QString& title)> ShowTitle;
    std::function<bool()> ScoreboardNarrow;
    // Start-up choices shown elsewhere: the weapon button's picture, the black backdrop,
    // which period option of the scoreboard is set (1..3, 0 none), a format option of the
    // configuration window by its control name, its "Fence All 9" box and strip choice.
    std::function<void(int weapon)> ShowWeapon;
    std::function<void(bool visible)> ShowBlackBackground;
    std::function<int()> SelectedPeriodOption;
    std::function<void(const QString& optionName)> SelectConfigOption;
    std::function<void(int value)> SetConfigAll9;
    std::function<void(const QString& strip)> SetStripChoice;
};

EngineHooks& Hooks();

// Every entry back to its do-nothing default (tests).
void ResetHooks();

}  // namespace kaq::engine
