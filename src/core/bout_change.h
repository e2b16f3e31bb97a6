#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "core/vocabulary.h"

// A change of the bout as the engine tells whoever shows or reports it: the parts that changed,
// in the order their outlets hear them, and who made it. engine/bout_change_table.cpp maps each
// part to the network remotes' message, the replay feed's datagrams and the tournament link's
// report; a caller names the parts, never a message.
namespace kaq {

// Who changes the bout. The tournament link answers its own changes (what the server sent, put
// on the strip) once, when the strip has all of it; the strip's (its keys, remotes, scoring box
// and clock) it reports as they come.
enum class ChangeSender : std::uint8_t { Strip, Link };

// The sender of every change made while it lives; scopes nest, the innermost names the sender.
// The loop's pass opens the strip's, so a wait for the operator inside the link's own handling
// is the strip's again.
class ChangesMadeBy {
public:
    explicit ChangesMadeBy(ChangeSender sender);
    ~ChangesMadeBy();
    ChangesMadeBy(const ChangesMadeBy&) = delete;
    ChangesMadeBy& operator=(const ChangesMadeBy&) = delete;

private:
    ChangeSender outer_;
};

ChangeSender ChangeSenderInUse();

// What the tournament link's report makes of a part, the lighter first: nothing, the bout reported
// when the stopwatch it carries is not the one the link last told the server, the bout reported.
enum class LinkReport : std::uint8_t { None, NewStopwatch, Bout };

enum class BoutPart : std::uint8_t {
    // What the replay feed shows, with the remotes and the link where they show it too.
    Scores,      // scores, cards or priority given on the board: all three; detail: the remotes' event
    Weapon,      // the weapon chosen: all three
    Sides,       // the sides flipped, with their scores and cards: all three
    Fencers,     // the fencers on the board: the replay's names and the remotes' names
    ClockTick,   // the time shown as the clock runs or starts: all three
    ClockTime,   // the time set from a text (a stopwatch the link sends): the replay and the remotes
    ClockRun,    // the clock started or halted: the replay's clock record
    BoutRecord,  // scores, cards, priority or period set as a bout is put up: the replay's bout record
    LampsLit,    // a touch's lamps, right after the lamp byte: the replay's lamp record
    // What only the network remotes show beyond the bout's record.
    Flags,     // the board's flags (clock running, priority minute, the draw, sound, periods); detail: the event
    Lamps,     // the lamps, held or put out; detail: the event
    Clock,     // the clock's digits
    PCards,    // P-cards and the P-clock
    Names,     // names and pictures
    Progress,  // the competition's progress (the status path)
    Break,     // a break's countdown; detail: the seconds left
    // What only the tournament link hears: its report of the bout as a whole, and the clock given a
    // new value (a reset, a step, the time editor, a remote's time set, a match's or a bout's fresh
    // clock), which the report tells only when the server was last told another time.
    Stopwatch,
    Report,
};
inline constexpr int kBoutPartCount = static_cast<int>(BoutPart::Report) + 1;

class BoutChange {
public:
    static constexpr int kMaxParts = 8;

    // `detail`: the remotes' event of a Scores, Flags or Lamps message, or a break's seconds left.
    BoutChange(std::initializer_list<BoutPart> parts, int detail = net_event::Other)
        : detail_(detail), sender_(ChangeSenderInUse()) {
        assert(parts.size() <= kMaxParts);
        for (BoutPart p : parts)
            if (count_ < kMaxParts) parts_[count_++] = p;
    }

    const BoutPart* begin() const { return parts_.data(); }
    const BoutPart* end() const { return parts_.data() + count_; }
    int Detail() const { return detail_; }
    ChangeSender Sender() const { return sender_; }

private:
    std::array<BoutPart, kMaxParts> parts_{};
    std::uint8_t count_ = 0;
    int detail_;
    ChangeSender sender_;
};

}  // namespace kaq
