#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The relay order of a team match and the one reading of its pair texts. A pair "l-r" names the
// member fencing on the scoreboard's left, then the one on the right; "---" marks a relay bout
// already recorded. Team A's members carry 1..3 and team B's 4..6, the other way round while the
// numbers are switched; each team has three member boxes (0..2) and a reserve box (3).
namespace kaq::elimination {

inline constexpr int kRelayBouts = 9;
inline const QString kFencedPair = QStringLiteral("---");

enum class Team { A, B };

// The built-in order, team B's member first ("6-3" ...), or team A's while the sides are swapped.
QStringList BuiltInRelayOrder(bool sidesSwapped);

// "6-3" becomes "3-6"; "---" stays "---".
QString ReversedPair(const QString& pair);

// The nine pairs of CustomTeamOrder.kaq, written as for sides not swapped: team B's member (4..6)
// first, team A's (1..3) last. Nothing when the file does not hold nine such pairs; items after
// the ninth are ignored.
std::optional<QStringList> ParseCustomTeamOrder(const QByteArray& bytes);

// The two member numbers of a pair.
struct RelayPair {
    int MemberA = 0;
    int MemberB = 0;
};
// Team B's member is the left one while the sides are not swapped (team A fences on the right),
// the right one while they are. Nothing for "---", an empty text or a malformed pair.
std::optional<RelayPair> MembersOfPair(const QString& pair, bool sidesSwapped);

// The box (0..2) of `team`'s member `member`; nothing when the number is not one of that team's
// under the numbering in force.
std::optional<int> BoxOfMember(Team team, int member, bool numbersSwitched);
// The number box `box` (0..2) of `team` carries.
int MemberOfBox(Team team, int box, bool numbersSwitched);
// The fencer number (1..8) whose record stands behind box `box` (0..3) of `team`: team A's boxes
// hold fencers 1..3 and 7, team B's 4..6 and 8, whatever numbers the boxes carry.
int FencerOfBox(Team team, int box);

}  // namespace kaq::elimination
