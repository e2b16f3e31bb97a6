#pragma once
#include <QString>
#include <array>

// What the scoreboard shows of the bout beyond the shared state: the clock captions, the
// P-clock band, button captions and the mark colours. The bout operations write it and call the
// matching Show... of engine::View(); the scoreboard only reads it.
//
// Colours are Windows colour values, 0x00BBGGRR (0x0000FF is red, 0x00FFFF yellow).
namespace kaq::engine {

constexpr unsigned WinRgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

inline constexpr unsigned kRunningDigits = 0x00FFFF;  // yellow
inline constexpr unsigned kHaltedDigits = 0xFFFFFF;   // white
inline constexpr unsigned kDarkGrey = 0x404040;
inline constexpr unsigned kBandWarning = 0x00FFFF;
inline constexpr unsigned kBandExpired = 0x0000FF;
inline constexpr unsigned kShotClockNormalText = 0x0FFFFF;
inline constexpr unsigned kWhite = 0xFFFFFF;
inline constexpr unsigned kPriorityHolder = 0xFFFF00;  // cyan
inline constexpr unsigned kPriorityOther = 0x000000;
inline constexpr unsigned kNextButtonRest = 0x808080;
inline constexpr unsigned kCardNone = WinRgb(64, 64, 64);
inline constexpr unsigned kCardYellow = WinRgb(255, 255, 0);
inline constexpr unsigned kCardRed = WinRgb(255, 0, 0);

// The border colour of a card shape for card 0, 1 or 2.
unsigned CardColour(int card);

struct BoutViewState {
    // Clock digits: lblMins, lblColon, lblSecs, and their colour.
    QString MinsText = "3";
    QString ColonText = ":";
    QString SecsText = "00";
    unsigned DigitColour = kHaltedDigits;
    QString StartCaption = "Start";  // Command(3)

    // P-clock: txtShotClock, shpNonCombat, imgLogo, cmdNonCombat.
    QString ShotClockText;
    bool ShotClockVisible = false;
    unsigned ShotClockColour = kWhite;
    unsigned NonCombatBorder = kDarkGrey;
    bool LogoVisible = true;
    QString NonCombatCaption = "P Card";
    bool NonCombatEnabled = true;  // set by the scoreboard

    unsigned PriorityLeftColour = kDarkGrey;  // lblPriority_Left, lblPriority_Right
    unsigned PriorityRightColour = kDarkGrey;
    unsigned CardLeftColour = kCardNone;  // shpCard_Left, shpCard_Right
    unsigned CardRightColour = kCardNone;
    unsigned NextButtonColour = kNextButtonRest;  // Command(4) while not flashing
    QString ResetCaption = "Reset";               // Command(4): "Next" while a competition bout waits
    bool ScoringDisarmedShown = false;            // lblScoringDisarmed

    // The scoreboard's period options optPeriods1..3: the one selected (1..3), whether each can
    // be chosen, and their text colours.
    int PeriodOption = 1;
    std::array<bool, 3> PeriodOptionEnabled{true, true, true};
    std::array<unsigned, 3> PeriodOptionColours{kWhite, kDarkGrey, kDarkGrey};
};

BoutViewState& BoutView();

}  // namespace kaq::engine
