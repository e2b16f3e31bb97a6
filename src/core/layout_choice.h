#pragma once
#include <QString>
#include <array>
#include <optional>

// Which of the 15 scoreboard layouts this run uses: by the screen size, by the operator's
// choice in the picker, or by the choice saved in RezDefault.kaq. Plain logic over numbers,
// texts and the one small file; the windows that ask and show are in layout_chooser.h.
namespace kaq {

// What the choice decided, for the rest of the run.
struct LayoutChoiceState {
    // The size the choice was made from: the screen, a picker button or the saved text. It
    // keeps that value (a 1366 x 768 screen leaves 1366 while the layout is the 1360 one).
    int RezWidth = 0;
    int RezHeight = 0;
    bool RezChosen = false;  // made by a picker button or by a saved text
    bool RezTablet = false;  // the layout is one of the four tablet-mode layouts
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    QString LayoutName;  // empty until the choice is made
};

LayoutChoiceState& LayoutChoice();
// Back to the values of a fresh start (tests).
void ResetLayoutChoice();

// The layout for a screen (or chosen) size; every pair of values gives one.
QString SizeLayout(int width, int height);
// The tablet-mode layout for a size, or empty when the size is in none of its four rows.
QString TabletLayout(int width, int height);

// A choice as RezDefault.kaq keeps it: "T1600x900", "1920x1080".
struct SavedChoice {
    bool Tablet = false;
    int Width = 0;
    int Height = 0;
};
// Nullopt for an empty text and for anything not of the form [T]<width>x<height> with both
// numbers whole and positive: a hand-edited file must not stop the start.
std::optional<SavedChoice> ParseSavedChoice(const QString& text);
QString ChoiceText(const SavedChoice& choice);

// Applies the saved text (if it holds a choice) over the size already in `state` (the
// screen's, or the picker's) and picks the layout: the tablet table for a tablet choice it
// covers, else the size table. Sets LayoutName and returns it; never returns empty.
QString DecideLayout(LayoutChoiceState& state, const QString& savedText);

// RezDefault.kaq in the data folder.
QString RezDefaultPath();
// The first item of the file, quotes removed; empty when it is missing, empty or unreadable.
QString ReadSavedChoice(const QString& path);
// Keeps `text` as the saved choice (one quoted line), or forgets any saved choice. A failure
// is ignored: the run goes on with the choice already made.
void KeepSavedChoice(const QString& path, bool keep, const QString& text);

// The picker's size buttons, column by column from top to bottom.
enum class PickerColumn { Normal, Wide, Tablet };
struct PickerButton {
    const char* Name;  // objectName
    PickerColumn Column;
    int Width;
    int Height;
};
const std::array<PickerButton, 15>& PickerButtons();
// The saved text a button stands for ("T" first for the tablet column).
QString PickerChoiceText(const PickerButton& button);

// The splash shrinks from the largest scale at which it fits the work area, 5 % per step,
// and has ended once the scale falls below kSplashEndZoom.
inline constexpr float kSplashEndZoom = 0.1f;
float SplashFitZoom(double workWidth, double workHeight, double splashWidth, double splashHeight);
float NextSplashZoom(float zoom);

}  // namespace kaq
