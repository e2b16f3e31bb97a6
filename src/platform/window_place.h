#pragma once
#include <QRect>

class QWidget;

namespace kaq::platform {

// Sizes in the layouts and dialogs are given in twips: 15 twips make one pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Keeps a window above the scoreboard and shows it without taking the focus from it.
void ShowTopMost(QWidget* window);
// Brings a window to the front and gives it the focus (a second start asks for this).
void BringToFront(QWidget* window);
// Moves the mouse pointer onto the middle of a control.
void PointerOnto(QWidget* control);
// The desktop work area of the primary screen in pixels.
QRect WorkArea();

}  // namespace kaq::platform
