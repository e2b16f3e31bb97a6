#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// The scoreboard layouts as data: one window size per screen, the place, size and font of
// every control, and the few looks in which layouts differ. One scoreboard class shows them all.
namespace kaq::board {

// One control's rectangle (twips, relative to the window or to its frame) and font size in
// points (0: the control shows no text of its own). Members of a control array are named
// with their index, "Command(3)".
struct ControlGeom {
    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    double Font = 0;
};

// The sizes that grow with the screen: fonts in points, pictures and line widths in pixels.
struct KeySizes {
    double Score, ScoreRight, Clock, Colon, Match, Name, Country, Club, ShotClock, Crawl, Priority;
    int LampW, LampH, PhotoW, PhotoH, FlagW, FlagH, CardLine, ClockLine;
    int ButtonW, ButtonH;  // command buttons, twips
    double PlusFont, MinusFont, WordFont, ResetFont;
    double PLabel, PBox, PCardButton, PeriodOption, DotDigit, FormatText, FrameCaption;
};

struct LayoutSpec {
    QString Name;         // "DERIZ1920x1080"
    int ClientWidth = 0;  // twips
    int ClientHeight = 0;
    bool Tournament = false;         // a T layout: chosen only by name
    bool PreviewKeys = false;        // the window sees every key before the focused control
    unsigned NameColour = 0x484848;  // stored colour of the names and countries
    bool WeaponCaption = true;       // the weapon button shows "&Weapon" under its picture
    bool ClubsHidden = false;        // both club logos start hidden
    bool RightClubPicture = true;    // the right club logo starts with the black picture
    bool TransparentDigits = false;  // scores, match counters and clock labels overlap
    bool HasSlider1 = false;
    QSize WeaponPicture;  // foil and épée; the sabre is a few pixels taller
    QSize SabrePicture;
    int FlipPicture = 48;
    int ConfigPicture = 50;
    KeySizes Sizes{};
    std::vector<ControlGeom> Controls;

    const ControlGeom* Find(const QString& controlName) const;
    int Pixels(int twips) const { return twips / 15; }
};

// The 15 layout names, plain layouts first.
QStringList LayoutNames();

// The layout of that name, or nullptr for an unknown name.
const LayoutSpec* FindLayout(const QString& name);

// Every layout, in LayoutNames() order: the tables of layout_tables.cpp, which kaq-screens
// --derive writes from the reference layouts and the key sizes below.
const std::vector<LayoutSpec>& FrozenLayouts();

// The reference layouts (positions as drawn for 1920 x 1080, and its tournament variant).
const std::vector<ControlGeom>& ReferenceGeometry();
const std::vector<ControlGeom>& TournamentReferenceGeometry();

// Per-layout data that is not geometry: window size, key sizes, one-off looks.
LayoutSpec LayoutHeader(const QString& name);

}  // namespace kaq::board

namespace kaq::board {
// Font sizes are stored in points; the board is drawn at 96 dots per inch.
inline int FontPixels(double points) {
    return static_cast<int>(points * 4.0 / 3.0 + 0.5);
}
}  // namespace kaq::board
