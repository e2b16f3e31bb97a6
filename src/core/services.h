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
    // Subsystem 4: operator input and network remotes.
    std::function<void()> PollInput;
    std::function<void(int, int)> SendNetRemote;

    // Subsystems 4 and 5: the windows whose controls are live settings.
    std::function<void()> LoadSettingsWindows;

    // --- used by the dialogs, the shutdown and the About window ---
    // The tournament-software link: on, and its end-of-day log.
    std::function<bool()> CyranoOn;
    std::function<void()> WriteCyranoEndLog;
    // Shutdown steps of later subsystems, in the order the shutdown calls them.
    std::function<void()> CloseSockets;            // link, announcement, double strip, replay, net remotes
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
