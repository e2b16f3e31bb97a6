#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace kaq {

// The About window (frmAbout): the program's description and the available screen size; with
// Shift held as it opens, what start-up found and the scoring-box link statistics instead.
// It also offers the factory reset, confirmed by a word typed into a small window that does
// not stop the polling.
void ShowAbout();
QWidget* AboutWindow();
// The window where the confirmation word is typed (frmResetWord).
QWidget* ResetWordWindow();

// The scoring-box figures the transport writes into the About window.
void ShowPollRate(const QString& averageMs);
void ShowLinkStats(std::optional<long> lostFrames, std::optional<long> naks);

// The status line the About window shows with Shift held.
QString StartUpStatusLine();

// Takes down the About and reset-word windows (tests, shutdown).
void DestroyAboutWindows();

}  // namespace kaq
