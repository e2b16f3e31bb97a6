#pragma once
#include <cstdint>
#include <optional>

// The words every subsystem shares. The stored records keep their integers: the enumerators
// carry exactly those values, so a codec converts with a static_cast.
namespace kaq {

enum class Weapon { Foil = 0, Epee = 1, Sabre = 2 };

enum class Side { Left, Right };

constexpr Side Opposite(Side side) {
    return side == Side::Left ? Side::Right : Side::Left;
}

// The priority holder as the records store it: -1 the left fencer, 1 the right, 0 nobody. A
// stored value other than -1 or 1 reads as nobody.
constexpr std::int16_t PriorityCode(std::optional<Side> holder) {
    if (!holder) return 0;
    return *holder == Side::Left ? -1 : 1;
}
constexpr std::optional<Side> PriorityFromCode(int code) {
    if (code == -1) return Side::Left;
    if (code == 1) return Side::Right;
    return std::nullopt;
}

enum class CompetitionMode { SingleBout = 0, Pool = 1, DirectElimination = 2, Team = 3 };

enum class BoutType {
    SingleBout = 1,
    Pool = 2,
    DeThreePeriods = 3,
    DeTwoPeriods = 4,
    DeBestOf3 = 5,
    TeamRelay = 6,
    TeamNineBouts = 7,  // best 5 of 9, or all 9
    DeYouth10 = 8,
};

// The messages to the network remotes; each goes out with one parameter.
enum class NetRemoteMessage {
    Names = 1,   // names and pictures
    Scores = 2,  // scores and flags; parameter: a NetRemoteEvent
    Lamps = 3,   // parameter: a NetRemoteEvent
    Clock = 4,
    HandshakeReply = 5,  // parameter: the asking socket
    StatusPath = 6,
    BreakCountdown = 7,  // parameter: the seconds left
    PCards = 8,
};

// What made a Scores or Lamps message go out; other messages carry kNetRemoteNoEvent.
namespace net_event {
inline constexpr int HitSoundLeft = 1;   // a Lamps message after the left fencer's hit sound
inline constexpr int HitSoundRight = 2;  // ... after the right fencer's
inline constexpr int ClockStarted = 3;
inline constexpr int ClockHalted = 4;
inline constexpr int TouchLeft = 5;
inline constexpr int TouchRight = 6;
inline constexpr int TouchTakenBack = 7;
inline constexpr int WeaponChanged = 8;
inline constexpr int SbcLamp = 10;
inline constexpr int LampsCleared = 254;
inline constexpr int SoundMuted = 254;
inline constexpr int Other = 255;
}  // namespace net_event

// The messages of the video-replay feed.
enum class ReplayMessage {
    Lamps = 1,
    Clock = 2,
    BoutState = 3,  // scores, cards, priority and period
    Weapon = 4,
    LeftName = 5,  // name and country
    RightName = 6,
    Match = 7,
};

}  // namespace kaq
