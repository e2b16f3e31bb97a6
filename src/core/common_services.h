#pragma once
#include <QByteArray>
#include <QString>

namespace kaq {

// Text of bytes in the Windows code page, one character per byte.
QString BytesToString(const QByteArray& bytes);

// The user's documents folder; empty when the system names none.
QString GetMyDocumentsPath();

struct WorkAreaTwips {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
// The desktop work area of the primary screen, in twips.
WorkAreaTwips GetWorkAreaTwips();

// The scoreboard covers the whole screen; "showing the taskbar" gives the desktop's panels
// room again. Remembers the choice in TaskbarShown and tells the scoreboard.
bool ShowTaskbar(bool show);

}  // namespace kaq
