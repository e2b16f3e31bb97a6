/*
 * Finds the command and volume controls of the current scoreboard by object name and moves the
 * command selection among them. Each lookup starts from the board anew and keeps no pointer, so
 * another board is picked up at the next call. MarkButton goes from a button index to marker,
 * pointer and slider, while ShowSelection goes from the slider's value to markers and pointer.
 */
#include "input/board_controls.h"

#include <QCursor>
#include <QSlider>
#include <QWidget>

#include "board/scoreboard.h"

namespace kaq::input {
namespace {

constexpr int kCommandCount = 9;

template <typename T>
T* Named(const QString& name) {
    QWidget* board = BoardWindow();
    return board ? board->findChild<T*>(name) : nullptr;
}

}  // namespace

QWidget* BoardWindow() {
    return board::CurrentBoard();
}
QSlider* CommandSlider() {
    return Named<QSlider>("sldCmdSel");
}
QSlider* VolumeSlider() {
    return Named<QSlider>("sldSound_Volume");
}
QWidget* CommandButton(int index) {
    return Named<QWidget>(QString("Command(%1)").arg(index));
}
QWidget* HighlightMarker(int index) {
    return Named<QWidget>(QString("Highlight(%1)").arg(index));
}

void ClearSelection() {
    for (int i = 0; i < kCommandCount; ++i)
        if (QWidget* marker = HighlightMarker(i)) marker->setVisible(false);
}

void MarkButton(int k) {
    if (QWidget* marker = HighlightMarker(k)) marker->setVisible(true);
    PointerToCommand(k);
    if (QSlider* slider = CommandSlider()) slider->setValue(k + 1);
}

void ShowSelection(int sliderValue) {
    for (int i = 0; i < kCommandCount; ++i) {
        QWidget* marker = HighlightMarker(i);
        // Value 3 shows marker 2 and hides the rest; a value outside 1..9 matches no index, so all
        // markers go and the pointer stays put.
        if (i + 1 == sliderValue) {
            if (marker) marker->setVisible(true);
            PointerToCommand(i);
        } else if (marker) {
            marker->setVisible(false);
        }
    }
}

bool HighlightShown(int index) {
    QWidget* marker = HighlightMarker(index);
    // isHidden() asks for the marker's own flag; isVisible() would also be false while a parent is
    // not shown.
    return marker && !marker->isHidden();
}

void PointerToCommand(int index) {
    QWidget* button = CommandButton(index);
    if (!button) return;
    // Integer halves of the button's rectangle, as the operator expects the pointer to land.
    QCursor::setPos(button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2)));
}

}  // namespace kaq::input
