#pragma once
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The windows of the bout clock (time editor and keyed entry, breaks, best-of-3 pause, tie
// choice): created hidden at start-up; the engine opens them through engine::Windows().
namespace kaq::board {

class TimeEditorWindow;
class TimeInputWindow;
class BreakWindow;
class Pause2of3Window;
class TieScoreWindow;

// Creates the windows, hidden.
void BuildEngineDialogs();

TimeEditorWindow* TheTimeEditorWindow();
TimeInputWindow* TheTimeInputWindow();
BreakWindow* TheBreakWindow(int kind);  // an engine::BreakKind
Pause2of3Window* ThePause2of3Window();
TieScoreWindow* TheTieScoreWindow();

// Takes the windows down again (tests, shutdown).
void DestroyEngineDialogs();

namespace dialog_layout {
// Positions in the windows' tables are in twips, 15 to the pixel.
inline int Px(int twips) {
    return (twips + 7) / 15;
}
void Place(QWidget* w, int left, int top, int width, int height);
// A design size in points, drawn in pixels (at 96 dots per inch) so it fits its control at
// any screen density.
QFont Font(const QString& family, double points, bool bold = true);
// Where the design's size does not fit the control it was drawn for: the size in pixels.
QFont FontPx(const QString& family, int pixels, bool bold = true);
// Shows `text` in `label` at `largestPx`, or smaller where a long text (a fencer's name) would
// not fit the label's width otherwise.
void SetFittedText(QLabel* label, const QString& text, int largestPx);
// A Windows colour value (0x00BBGGRR) as the widget's background (`fore` for the text).
void SetBack(QWidget* w, unsigned winColour);
void SetFore(QWidget* w, unsigned winColour);
// The caption of a control of the scoreboard in use, by name ("" when there is none).
QString BoardCaption(const QString& name);
}  // namespace dialog_layout

}  // namespace kaq::board
