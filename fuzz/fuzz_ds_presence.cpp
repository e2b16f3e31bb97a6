// A presence datagram from anyone on the network: parsed strictly, and a flood of them keeps the
// strip table to one entry per strip.
#include <QByteArray>
#include <cstdint>

#include "doublestrip/presence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kaq::doublestrip::StripTable table({QStringLiteral("FINAL")});
    std::int64_t now = 0;
    // Each line is one datagram.
    for (const QByteArray& datagram : bytes.split('\n')) {
        now += 7000;
        const auto notice = kaq::doublestrip::ParsePresence(datagram);
        if (!notice) continue;
        if (notice->Name.isEmpty() || notice->Name.contains(QLatin1Char('|'))) __builtin_trap();
        table.Hear(*notice, QStringLiteral("127.0.0.1"), now, QStringLiteral("A1"));
        table.Expire(now);
        QStringList listed = table.Listed();
        if (listed.value(0) != kaq::doublestrip::kNoPartner || listed.removeDuplicates() != 0) __builtin_trap();
        if (listed.contains(QStringLiteral("A1"))) __builtin_trap();
        const int nearest = table.Nearest(QStringLiteral("A1"));
        if (nearest < 0 || nearest >= listed.size()) __builtin_trap();
    }
    kaq::doublestrip::ChooseDSPort(QString::fromLatin1(bytes));
    return 0;
}
