#pragma once

class QSlider;
class QWidget;

// The scoreboard controls the key poll and the dispatcher work, reached by their names on the
// scoreboard in use: the command buttons Command(0..8), their markers Highlight(0..8), the
// command slider sldCmdSel and the volume slider sldSound_Volume. Without a scoreboard every
// step does nothing and every question gets the plain answer.
namespace kaq::input {

QWidget* BoardWindow();
QSlider* CommandSlider();
QSlider* VolumeSlider();
QWidget* CommandButton(int index);
QWidget* HighlightMarker(int index);

// Hides every command marker.
void ClearSelection();
// Shows marker k, moves the mouse pointer to the centre of Command(k) and sets the slider to
// k + 1 (the next poll sees the same selection).
void MarkButton(int k);
// Shows the marker of the slider's value (1..9 select Command(value - 1)) and moves the
// pointer onto that button; the other markers are hidden.
void ShowSelection(int sliderValue);
// Marker i is set visible (whether or not the board is on the screen).
bool HighlightShown(int index);
// Moves the mouse pointer to the centre of a command button.
void PointerToCommand(int index);

}  // namespace kaq::input
