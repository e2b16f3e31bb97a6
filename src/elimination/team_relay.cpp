/*
 * Converts between the forms a relay bout takes: the pair text, the two member numbers, a member's
 * box and the fencer record behind that box. MembersOfPair does the reading of pair texts, and
 * ParseCustomTeamOrder runs each line of the operator's file through it, so both share one idea of
 * a well-formed pair. Switching the numbers moves the results of BoxOfMember and MemberOfBox
 * together, which keeps them inverse to each other, while FencerOfBox takes no notice of it.
 */
#include "elimination/team_relay.h"

#include <algorithm>

#include "core/settings_files.h"
#include "core/status_store.h"

namespace kaq::elimination {
namespace {

// Gives 0 for anything outside 1..6, which MembersOfPair treats as malformed.
int Digit(QChar c) {
    return c >= QLatin1Char('1') && c <= QLatin1Char('6') ? c.unicode() - '0' : 0;
}

}  // namespace

QStringList BuiltInRelayOrder(bool sidesSwapped) {
    QStringList order = StandardRelayOrder();
    if (sidesSwapped)
        for (QString& pair : order) pair = ReversedPair(pair);
    return order;
}

QString ReversedPair(const QString& pair) {
    QString reversed = pair;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

std::optional<QStringList> ParseCustomTeamOrder(const QByteArray& bytes) {
    const QStringList items = ReadItems(bytes);
    if (items.size() < kRelayBouts) return std::nullopt;
    QStringList pairs;
    for (int k = 0; k < kRelayBouts; ++k) {
        const QString pair = items[k].trimmed();
        // Read as unswapped, so the left digit is MemberB. "3-6" reads well but gives MemberB 3,
        // and the range test refuses it.
        const auto members = MembersOfPair(pair, false);
        if (!members || members->MemberB < 4 || members->MemberA > 3) return std::nullopt;
        pairs.append(pair);
    }
    return pairs;
}

std::optional<RelayPair> MembersOfPair(const QString& pair, bool sidesSwapped) {
    if (pair.size() != 3 || pair[1] != QLatin1Char('-')) return std::nullopt;
    const int left = Digit(pair[0]);
    const int right = Digit(pair[2]);
    // The last test refuses two members from the same half, such as "1-3" or "4-6".
    if (left == 0 || right == 0 || (left <= 3) == (right <= 3)) return std::nullopt;
    return sidesSwapped ? RelayPair{left, right} : RelayPair{right, left};
}

std::optional<int> BoxOfMember(Team team, int member, bool numbersSwitched) {
    const bool lowNumbers = (team == Team::A) != numbersSwitched;
    const int first = lowNumbers ? 1 : 4;
    // Team A with the numbers switched starts at 4, so member 5 is box 1 and member 2 is nothing.
    if (member < first || member > first + 2) return std::nullopt;
    return member - first;
}

int MemberOfBox(Team team, int box, bool numbersSwitched) {
    const bool lowNumbers = (team == Team::A) != numbersSwitched;
    return box + (lowNumbers ? 1 : 4);
}

int FencerOfBox(Team team, int box) {
    if (box == 3) return team == Team::A ? 7 : 8;
    return box + (team == Team::A ? 1 : 4);
}

}  // namespace kaq::elimination
