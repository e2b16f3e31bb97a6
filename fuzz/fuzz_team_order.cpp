#include <QByteArray>

#include "elimination/team_relay.h"

// Any bytes as CustomTeamOrder.kaq: refused, or nine pairs of a member of team B (4..6) on the
// left against a member of team A (1..3), each of which reads back as those two members.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kaq::elimination;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto order = ParseCustomTeamOrder(bytes);
    if (!order) return 0;
    if (order->size() != kRelayBouts) __builtin_trap();
    for (const QString& pair : *order) {
        for (bool swapped : {false, true}) {
            const auto members = MembersOfPair(swapped ? ReversedPair(pair) : pair, swapped);
            if (!members || members->MemberA < 1 || members->MemberA > 3 || members->MemberB < 4 ||
                members->MemberB > 6)
                __builtin_trap();
            if (!BoxOfMember(Team::A, members->MemberA, false) || !BoxOfMember(Team::B, members->MemberB, false))
                __builtin_trap();
        }
    }
    return 0;
}
