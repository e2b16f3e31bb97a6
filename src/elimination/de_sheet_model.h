#pragma once
#include <QString>
#include <vector>

#include "elimination/de_bracket.h"

// What a DE sheet shows, control by control: the window mirrors it and tests read it. Names and
// Scores are indexed [column][index] as the bracket's places (Name1(i) is [0][i], Score2(i) is
// [1][i]); Matches[b - 1] is Match<b>.
namespace kaq::elimination {

// Place colours, Windows colour values (0x00BBGGRR).
inline constexpr unsigned kPlaceWhite = 0xFFFFFF;
inline constexpr unsigned kPlaceUpper = 0xC0FFC0;  // light green: the right fencer on the strip
inline constexpr unsigned kPlaceLower = 0xC0C0FF;  // light red: the left fencer on the strip

struct DePlace {
    QString Text;
    bool Enabled = true;
    unsigned Colour = kPlaceWhite;
};

struct DeScoreBox {
    QString Text;
    bool Locked = true;
};

struct DeMatchBox {
    QString Text;
    bool Visible = true;
};

// The controls the logic moves the keyboard focus to.
enum class DeControl { None, Done, Finalize, Score };

struct DeSheetModel {
    explicit DeSheetModel(const DeBracket& bracket);

    const DeBracket* Bracket;
    std::vector<std::vector<DePlace>> Names;
    std::vector<std::vector<DeScoreBox>> Scores;
    std::vector<DeMatchBox> Matches;
    std::vector<QString> SeedCaptions;  // Seed1

    // The columns shown for the field size (table of 8): the first round with its seeds, the
    // semi-finals, and the seed texts of the semi-finals and of the final.
    bool FirstRoundShown = true;
    bool SemiFinalsShown = true;
    bool Seed2Shown = false;
    bool Seed3Shown = false;

    bool DoneEnabled = true;
    bool FinalizeEnabled = false;  // Make Final (8) or Finish Round (16)
    bool SkipEnabled = true;
    bool UndoEnabled = true;
    bool UndoFaded = false;  // Back in the system's button face while unavailable

    QString Format, RefName, StartTime, PoolTab;
    QString BoutNumber;    // the bout on the strip (table of 8)
    bool RefShown = true;  // lblRef: hidden for good once there is no referee
    bool RefNameShown = false;
    bool TimeShown = false;

    bool Visible = false;
    DeControl Focus = DeControl::None;
    PlaceRef FocusBox;  // the score box given the focus
    int FocusRequests = 0;

    DePlace& Place(PlaceRef p) { return Names[p.Column][p.Index]; }
    const DePlace& Place(PlaceRef p) const { return Names[p.Column][p.Index]; }
    DeScoreBox& Score(PlaceRef p) { return Scores[p.Column][p.Index]; }
    const DeScoreBox& Score(PlaceRef p) const { return Scores[p.Column][p.Index]; }
};

}  // namespace kaq::elimination
