#pragma once
#include <QString>

class QWidget;

namespace kaq {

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

// Takes it down (tests, shutdown).
void DestroyDiagnosticsWindow();

}  // namespace kaq
