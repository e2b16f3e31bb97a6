#pragma once
#include <QByteArray>
#include <cstdint>

// The program's protocol timers at the length this run gives them: the tournament link's re-send,
// silence and lost-contact times, the double strip's answer, stop, beacon and forget times, the
// network remotes' refresh and the wait of a remote's program-wide command, and the start-up
// splash. Each keeps the length the peers expect; KAQ_PROTOCOL_TIME_PERCENT, read once, shortens
// them all by one factor for the tests that start the program and wait for these timers. Nothing
// the program ships sets it.
namespace kaq {

// The shortest a test may make them: 5 per cent keeps a 3 s timer at 150 ms.
inline constexpr int kShortestProtocolPercent = 5;

// `ms` at `percent` per cent of its length, never shrunk to nothing; at full length outside 5 to 100.
constexpr std::int64_t ScaledProtocolMs(std::int64_t ms, int percent) {
    if (ms <= 0 || percent < kShortestProtocolPercent || percent >= 100) return ms;
    const std::int64_t scaled = ms * percent / 100;
    return scaled < 1 ? 1 : scaled;
}

// The percentage a value of KAQ_PROTOCOL_TIME_PERCENT asks for: a whole number from 5 to 100;
// anything else (unset, empty, out of range, not a number) is 100.
int ProtocolPercentFrom(const QByteArray& text);

// This run's percentage, from the environment as it was at the first call.
int ProtocolPercent();

// A protocol timer of `ms` as this run runs it.
inline std::int64_t ProtocolMs(std::int64_t ms) {
    return ScaledProtocolMs(ms, ProtocolPercent());
}

}  // namespace kaq
