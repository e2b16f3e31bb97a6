#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>

#include "link/ft_import.h"
#include "link/ft_reply.h"
#include "platform/untraced.h"

namespace {

// Every row of the order names fencers of this competition or nobody (-1). A scan of the whole
// result table: its compares say nothing about the reply, so they are not traced, and the cells
// are read through a plain pointer (a traced accessor would not be inlined here).
KAQ_UNTRACED bool OrderInRange(const kaq::link::NewCompetition& n) {
    static_assert(sizeof(kaq::pool::OrderTable) == kaq::pool::kOrderRows * 4 * sizeof(std::int16_t));
    const std::int16_t* cell = n.Order.front().data();
    for (int row = 0; row < kaq::pool::kOrderRows; ++row, cell += 4)
        if (cell[0] < -1 || cell[0] > n.FencerCount || cell[1] < -1 || cell[1] > n.FencerCount) return false;
    return true;
}

// Hands `bytes` to the collector in pieces of `step` bytes while it waits for more. The compares
// here only cut the pieces: they are not traced (the collector's own are).
KAQ_UNTRACED kaq::link::ReplyState Collect(kaq::link::ReplyCollector& collector, QByteArrayView bytes, qsizetype step) {
    kaq::link::ReplyState state = kaq::link::ReplyState::Waiting;
    for (qsizetype at = 0; at < bytes.size() && state == kaq::link::ReplyState::Waiting; at += step)
        state = collector.Take(bytes.sliced(at, std::min(step, bytes.size() - at)));
    return state;
}

}  // namespace

// The FencingTime reply as it arrives: the first byte cuts the rest into pieces of that many plus
// one; whatever the collector takes whole goes through the grammar and the import.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qsizetype step = data[0] + 1;
    // The input itself, not a copy: it outlives every use here.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    kaq::link::ReplyCollector collector;
    collector.Begin();
    const kaq::link::ReplyState state = Collect(collector, bytes, step);
    if (collector.Reply().size() > kaq::link::kMaxReplyBytes + step) __builtin_trap();
    const QByteArray reply = state == kaq::link::ReplyState::Complete ? collector.Reply() : bytes;
    const auto parsed = kaq::link::ParseReply(reply);
    if (!parsed) return 0;
    // Built once: every input imports against the same empty strip.
    static const kaq::link::FtImportContext kContext{};
    for (const kaq::link::NewCompetition& n : kaq::link::ImportReply(*parsed, kContext)) {
        if (n.FencerCount < 0 || n.FencerCount > 16) __builtin_trap();
        if (!OrderInRange(n)) __builtin_trap();
        for (const QString& line : n.OrderLines)
            if (!kaq::pool::ParseEntry(line)) __builtin_trap();
        if (n.Effect == kaq::link::ImportEffect::Replace && n.Mode == kaq::CompetitionMode::Pool && n.OrderLines.isEmpty())
            __builtin_trap();
    }
    return 0;
}
