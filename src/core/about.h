#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace kaq {

// The confirmation word of the factory reset (compared after upper-casing the entry).
inline const QString kFactoryResetWord = QStringLiteral("PURGEALL");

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

// Deletes the settings and state files, runs the start-up sequence again and puts the factory
// settings and an empty single bout on the board.
void RestoreFactoryDefaults();

// The diagnostics view (frmDiagnostics): the two fencers' weapon lines, lit while closed.
QWidget* DiagnosticsWindow();
// Shows it when hidden, hides it when visible (the V key and its own button).
void ToggleDiagnostics();
bool DiagnosticsVisible();
// Draws the connection `line` ("LtoS", "RtoLA", ...) yellow while closed, black while open.
void DrawDiagnosticLine(const QString& line, bool closed);
bool DiagnosticLineClosed(const QString& line);
// Brings the six terminal labels back in front of the lines.
void ResetDiagnosticLights();

// Takes down the About, reset-word and diagnostics windows (tests, shutdown).
void DestroyAboutWindows();

}  // namespace kaq
