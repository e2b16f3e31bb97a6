// What the partner or master strip sends over the connection: any bytes, cut anywhere. Every cut
// must give the same messages, each a whole message that reads back or is refused without harm.
#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "doublestrip/ds_messages.h"
#include "doublestrip/ds_stream.h"
#include "platform/untraced.h"

namespace {

// The compares here only cut the bytes into pieces and count them: they say nothing about the
// bytes, so they are not traced (the reader's own are).
KAQ_UNTRACED QStringList ReadInPieces(const QByteArray& bytes, std::size_t piece) {
    kaq::doublestrip::StreamReader reader;
    QStringList out;
    const QByteArrayView all(bytes);
    for (qsizetype at = 0; at < all.size(); at += static_cast<qsizetype>(piece)) {
        reader.Feed(all.sliced(at, std::min(static_cast<qsizetype>(piece), all.size() - at)));
        while (reader.HasMessage()) out << reader.TakeMessage();
        if (reader.Pending() > kaq::doublestrip::StreamReader::kMaxMessage + static_cast<qsizetype>(piece)) __builtin_trap();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QStringList whole = ReadInPieces(bytes, static_cast<std::size_t>(bytes.size()) + 1);
    if (ReadInPieces(bytes, piece) != whole) __builtin_trap();
    if (ReadInPieces(bytes, 1) != whole) __builtin_trap();
    for (const QString& text : whole) {
        if (!text.startsWith(QLatin1String("|KAQDS|")) || !text.endsWith(QLatin1Char('|'))) __builtin_trap();
        if (const auto message = kaq::doublestrip::ParseMessage(text)) {
            // What reads back builds again to the same text.
            const QString again = std::visit(
                [](const auto& m) -> QString {
                    using T = std::decay_t<decltype(m)>;
                    using namespace kaq::doublestrip;
                    if constexpr (std::is_same_v<T, ToDoMessage>) return BuildDSToDoMessage(m);
                    else if constexpr (std::is_same_v<T, DoneMessage>) return BuildDSDoneMessage(m);
                    else if constexpr (std::is_same_v<T, StopMessage>) return BuildDSStopMessage(m.Target, m.Token);
                    else return BuildDSAckMessage(m.Kind, m.Token);
                },
                *message);
            if (kaq::doublestrip::ParseMessage(again) != message) __builtin_trap();
        }
    }
    return 0;
}
