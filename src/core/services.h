#pragma once
#include <functional>

class QString;
class QWidget;

namespace kaq {


// What start-up found of the remote code tables, as the About window reports it.
struct StartUpFindings {
    bool ScoringRemoteCodesLoaded = false;
    bool ReplayRemoteCodesLoaded = false;
};

// Operations of later subsystems that the main module calls. Each subsystem registers its
// own at start-up; until one does, the entry does the least its caller may rely on.
struct Services {
    // Subsystem 1's own later Parts.
    std::function<void()> ChooseRez;       // creates the scoreboard window

    // Subsystem 3: the scoreboard.
    std::function<void()> UpdatePeriodDisplay;
    std::function<void()> FocusCommandSlider;      // sldCmdSel gets the focus
    std::function<void(int)> SetCommandSlider;     // sldCmdSel's value
    std::function<QWidget*()> ScoreboardForm;
    // Creates the named layout (DERIZ640x480 .. DERIZ1920x1080T) as the scoreboard of this
    // run and returns it; the layout choice shows it. Null when no scoreboard is registered.
    std::function<QWidget*(const QString& layoutName)> CreateScoreboard;
    std::function<bool()> AnySheetVisible;         // a pool, DE or team sheet or the best-of-3 pause
    std::function<void(bool)> ShowTaskbar;         // full screen, or room for the desktop's panels

    // Subsystem 4: operator input and network remotes.
    std::function<void()> PollInput;
    std::function<void(int, int)> SendNetRemote;

    // Subsystems 4 and 5: the windows whose controls are live settings.
    std::function<void()> LoadSettingsWindows;

    // --- used by the dialogs, the shutdown and the About window ---
    // The hand-back tick: brings the 10-minute break window to the front (its cancel button
    // focused) when it is visible and says so; the board is then left inactive.
    std::function<bool()> RaiseTenMinuteBreak;
    // The scoreboard's cmdNothing takes the focus (closing dialogs leave it there).
    std::function<void()> FocusNothing;
    // The tournament-software link: on, and its end-of-day log.
    std::function<bool()> CyranoOn;
    std::function<void()> WriteCyranoEndLog;
    // Shutdown steps of later subsystems, in the order the shutdown calls them.
    std::function<void()> CloseSockets;            // link, announcement, double strip, replay, net remotes
    std::function<void()> StopBoardTimers;         // flasher, announcement, crawl, up-next
    std::function<void()> UnloadWindows;           // priority, settings, rest, scoreboard windows
    std::function<void()> CloseFTDIDevices;
    // What start-up found of the remote code tables, for the About window.
    std::function<StartUpFindings()> StartUpFound;
    // Factory reset steps of input: the remote window's factory choices (only this remote,
    // code 6E); the nine remote keys back to their first entries.
    std::function<void()> FactoryInputSettings;
    std::function<void()> FactoryRemoteKeys;

    // --- start-up steps of later subsystems, in the order the start-up sequence calls them ---
    // Loads their windows hidden (competitor, file selectors, sheets, configuration, link, rest
    // and timer windows, double strip ...), so later code finds them loaded.
    std::function<void()> PreloadWindows;
    // Remote code tables, the network-remote sockets, the remote settings window and the scan
    // for remote receivers and repeaters.
    std::function<void()> StartUpInput;
    // The video-replay serial port, opened when it exists.
    std::function<void()> OpenReplayPort;
    // After a competition status was restored: the pool (1), DE (2) or team (3) sheet is set up
    // from the restored tables; the sheet clears RestoringStatus when it is activated. Without a
    // sheet there is nothing to activate, so the least behaviour clears it at once.
    std::function<void(int competitionMode)> SetUpCompetitionSheet;
};

Services& Registered();

// The least behaviour for every entry (nothing to poll, no window, nothing connected).
void ResetServices();

}  // namespace kaq
