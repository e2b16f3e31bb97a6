#pragma once
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

// What the scoreboard asks of subsystems built after it: the windows it opens, the keys and
// messages it sends and the settings and competition data it reads. (The bout operations its
// buttons call are the engine's own and are called directly.) Each entry is assigned by its
// owner at start-up; until then actions do nothing and queries give the plain answer noted
// beside them, so the board runs and is tested alone.
namespace kaq::board {

struct BoardActionHooks {
    // --- windows, shown without waiting ---
    // The 500 ms hand-back to the board; plain: the one the main module registered.
    std::function<void()> StartMainAppTimer;
    // A window of another subsystem by its name ("frmAbout", "PoolForm", "frmDE8", ...);
    // plain: the top-level window of that object name, if any.
    std::function<QWidget*(const QString& name)> FindWindow;
    // Brings a window to the front, and gives a window or control the focus.
    std::function<void(QWidget*)> BringToFront;
    std::function<void(QWidget*)> GiveFocus;

    // --- keys ---
    // The key the operator typed on the board, handed to the window now in front.
    std::function<void(const QKeyEvent& key)> ResendKey;

    // --- settings and competition data read by the board ---
    std::function<void()> BroadcastTick;               // tmrBroadcastIP: the strip announcement
    // Folders of the pictures (with a trailing slash) and the machine name for network paths.
    std::function<QString()> GraphicsFlagsPath;        // plain: <data folder>graphics/flags/
    std::function<QString()> GraphicsPixPath;          // plain: <data folder>graphics/pix/
    std::function<QString()> FlagsPath;                // plain: the same as GraphicsFlagsPath
    std::function<QString()> PixPath;
    std::function<QString()> MachineName;              // plain: the host name
};

BoardActionHooks& BoardActions();

// The control of the window in front that a key meant for that window belongs to: the focused
// control when it is off the scoreboard, else where the last GiveFocus put the focus while the
// window system has not yet moved the activation. Null when the scoreboard has the keys.
QWidget* DialogKeyTarget();

// Every entry back to its plain behaviour (start-up and tests).
void ResetBoardActions();

}  // namespace kaq::board
