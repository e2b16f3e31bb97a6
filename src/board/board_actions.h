#pragma once
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

// What the scoreboard asks of the rest of the program: the bout operations its buttons and
// labels call, the windows it opens, the messages it sends and the settings it reads. Each
// entry is assigned by its owner at start-up; until then actions do nothing and queries give
// the plain answer noted beside them, so the board runs and is tested alone.
namespace kaq::board {

// The format choices of the configuration window that the board reads and its period buttons set.
struct FormatChoice {
    bool opt3Periods = true;
    bool opt2Periods = false;
    bool optY10 = false;
    bool optBest2of3 = false;
    bool optTeamRelay = true;     // else the nine-bout match
    int chkAll9 = 0;              // 1: all nine bouts are fenced
};

// The texts the up-next panel crawls through: the pool sheet's next bouts and the team sheet's
// next relay bout.
struct UpNextSources {
    QString NextRt, NextLt, HoleRt, HoleLt;
    QString TeamANext, TeamBNext;
    bool TeamSidesSwapped = false;
};

struct BoardActionHooks {
    // --- bout operations ---
    std::function<void()> AddTouchLeft;
    std::function<void()> AddTouchRight;
    std::function<void()> RemoveTouchLeft;
    std::function<void()> RemoveTouchRight;
    std::function<void()> NextCardLeft;
    std::function<void()> NextCardRight;
    std::function<void()> StartStopClock;
    std::function<void()> ResetBout;
    std::function<void()> ToggleMute;
    std::function<void()> NextWeapon;
    std::function<void()> StepMinutes;
    std::function<void()> StepSeconds;
    std::function<void()> RunPriority;
    // Reads the period buttons into the number of periods and the bout format.
    std::function<void()> SetPeriods;
    std::function<void(int slot, int level)> SetVolume;
    std::function<int()> SoundCount;                   // plain: 12

    // --- windows, shown without waiting ---
    std::function<void()> ShowConfig;                  // frmConfig
    std::function<void()> ShowTimeEditor;              // frmTimeLeft
    std::function<void()> ShowQuitConfirm;             // frmConfirm asking whether to quit
    std::function<void()> QuitProgram;
    std::function<void()> ToggleScoreSheet;            // ends score-sheet mode
    std::function<void()> StartMainAppTimer;           // the 500 ms hand-back to the board
    // A window of another subsystem by its name ("frmAbout", "PoolForm", "frmDE8", ...);
    // plain: none.
    std::function<QWidget*(const QString& name)> FindWindow;
    // Brings a window to the front, and gives a window or control the focus.
    std::function<void(QWidget*)> BringToFront;
    std::function<void(QWidget*)> GiveFocus;

    // --- keys ---
    // A synthetic key-down by virtual-key code, seen by the next key scan.
    std::function<void(int vk)> SendKey;
    // The key the operator typed on the board, handed to the window now in front.
    std::function<void(const QKeyEvent& key)> ResendKey;

    // --- reports ---
    std::function<void(int type, int param)> SendNetRemote;
    std::function<void(int type)> SendReplayData;
    std::function<bool()> CyranoOn;                    // plain: false
    std::function<bool()> CyranoProtocolOn;            // plain: false
    std::function<void(char kind)> SendCyranoInfo;
    std::function<void()> SnapshotBoutStatus;
    std::function<void(const QString& name)> SaveStatus;

    // --- settings and competition data read by the board ---
    std::function<FormatChoice()> ReadFormat;          // plain: the board's own copy
    std::function<void(const FormatChoice&)> WriteFormat;
    // The format captions of the competitor entry and quick set-up windows.
    std::function<void(const QString& caption)> SetChangeTypeCaptions;
    std::function<UpNextSources()> ReadUpNextSources;  // plain: all empty
    std::function<void()> BroadcastTick;               // tmrBroadcastIP: the strip announcement
    // Folders of the pictures (with a trailing slash) and the machine name for network paths.
    std::function<QString()> GraphicsFlagsPath;        // plain: <data folder>graphics/flags/
    std::function<QString()> GraphicsPixPath;          // plain: <data folder>graphics/pix/
    std::function<QString()> FlagsPath;                // plain: the same as GraphicsFlagsPath
    std::function<QString()> PixPath;
    std::function<QString()> MachineName;              // plain: the host name
};

BoardActionHooks& BoardActions();

// Every entry back to its plain behaviour (start-up and tests).
void ResetBoardActions();

}  // namespace kaq::board
