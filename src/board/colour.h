#pragma once
#include <QColor>

namespace kaq::board {

// Colours are stored as 0x00BBGGRR values, as the scoreboard's colour settings and the network
// messages carry them; this is the one place that turns them into Qt colours.
inline QColor BgrColour(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline unsigned BgrValue(const QColor& colour) {
    return static_cast<unsigned>(colour.red()) | (static_cast<unsigned>(colour.green()) << 8) |
           (static_cast<unsigned>(colour.blue()) << 16);
}

// Named values the board uses.
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kRed = 0x0000FF;
constexpr unsigned kGreen = 0x00FF00;
constexpr unsigned kYellow = 0x00FFFF;
constexpr unsigned kCyan = 0xFFFF00;
constexpr unsigned kGrey = 0x808080;
constexpr unsigned kDarkGrey = 0x404040;
constexpr unsigned kLightGrey = 0xE0E0E0;
constexpr unsigned kSilver = 0xC0C0C0;
constexpr unsigned kOrange = 33023;

}  // namespace kaq::board
