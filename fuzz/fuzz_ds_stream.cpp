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

// Reads `bytes` in pieces of `piece` bytes, as a connection delivers them, and hands each message
// to `take` as soon as it is whole. The compares here only cut the bytes into pieces: they say
// nothing about the bytes, so they are not traced (the reader's own are).
template <typename Take>
KAQ_UNTRACED void ReadInPieces(QByteArrayView bytes, qsizetype piece, Take&& take) {
    kaq::doublestrip::StreamReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.Feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        while (reader.HasMessage()) take(reader.TakeMessage());
        if (reader.Pending() > kaq::doublestrip::StreamReader::kMaxMessage + piece) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    QStringList whole;
    ReadInPieces(bytes, bytes.size() + 1, [&whole](QString&& message) { whole << std::move(message); });
    // Cut in pieces, and a byte at a time, the bytes give the same messages in the same order.
    for (const qsizetype piece : {static_cast<qsizetype>(1 + data[0] % 64), qsizetype{1}}) {
        qsizetype taken = 0;
        ReadInPieces(bytes, piece, [&](QString&& message) {
            if (taken == whole.size() || message != whole[taken]) __builtin_trap();
            ++taken;
        });
        if (taken != whole.size()) __builtin_trap();
    }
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
