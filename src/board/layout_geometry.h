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
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    double font = 0;
};

// The sizes that grow with the screen: fonts in points, pictures and line widths in pixels.
struct KeySizes {
    double score, scoreRight, clock, colon, match, name, country, club, shotClock, crawl, priority;
    int lampW, lampH, photoW, photoH, flagW, flagH, cardLine, clockLine;
    int buttonW, buttonH;  // command buttons, twips
    double plusFont, minusFont, wordFont, resetFont;
    double pLabel, pBox, pCardButton, periodOption, dotDigit, formatText, frameCaption;
};

struct LayoutSpec {
    QString name;         // "DERIZ1920x1080"
    int clientWidth = 0;  // twips
    int clientHeight = 0;
    bool tournament = false;         // a T layout: chosen only by name
    bool previewKeys = false;        // the window sees every key before the focused control
    unsigned nameColour = 0x484848;  // stored colour of the names and countries
    bool weaponCaption = true;       // the weapon button shows "&Weapon" under its picture
    bool clubsHidden = false;        // both club logos start hidden
    bool rightClubPicture = true;    // the right club logo starts with the black picture
    bool transparentDigits = false;  // scores, match counters and clock labels overlap
    bool hasSlider1 = false;
    QSize weaponPicture;  // foil and épée; the sabre is a few pixels taller
    QSize sabrePicture;
    int flipPicture = 48;
    int configPicture = 50;
    KeySizes sizes{};
    std::vector<ControlGeom> controls;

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
