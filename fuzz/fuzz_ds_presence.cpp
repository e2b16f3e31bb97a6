// A presence datagram from anyone on the network: parsed strictly, and a flood of them keeps the
// strip table to one entry per strip.
#include <QByteArrayView>
#include <cstdint>

#include "doublestrip/presence.h"

namespace {

void Hear(kaq::doublestrip::StripTable& table, QByteArrayView datagram, std::int64_t now) {
    const auto notice = kaq::doublestrip::ParsePresence(datagram);
    if (!notice) return;
    if (notice->Name.isEmpty() || notice->Name.contains(QLatin1Char('|'))) __builtin_trap();
    table.Hear(*notice, QStringLiteral("127.0.0.1"), now, QStringLiteral("A1"));
    table.Expire(now);
    QStringList listed = table.Listed();
    if (listed.value(0) != kaq::doublestrip::kNoPartner || listed.removeDuplicates() != 0) __builtin_trap();
    if (listed.contains(QStringLiteral("A1"))) __builtin_trap();
    const int nearest = table.Nearest(QStringLiteral("A1"));
    if (nearest < 0 || nearest >= listed.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kaq::doublestrip::StripTable table({QStringLiteral("FINAL")});
    std::int64_t now = 0;
    // Each line is one datagram, read in place; the text after the last line break is one too.
    for (qsizetype start = 0;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        now += 7000;
        Hear(table, end < 0 ? bytes.sliced(start) : bytes.sliced(start, end - start), now);
        if (end < 0) break;
        start = end + 1;
    }
    kaq::doublestrip::ChooseDSPort(QString::fromLatin1(bytes));
    return 0;
}
