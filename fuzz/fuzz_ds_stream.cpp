// What the partner or master strip sends over the connection: any bytes, cut anywhere. Every cut
// must give the same messages, each a whole message that reads back or is refused without harm.
#include <QByteArray>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>

#include "doublestrip/ds_messages.h"
#include "doublestrip/ds_stream.h"
#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace {

using kaq::doublestrip::StreamReader;

// Reads `bytes` in pieces of `piece` bytes, as a connection delivers them, each by `read` (which
// feeds it to the reader and takes what it completes). The compares here only cut the bytes
// into pieces: they say nothing about the bytes, so they are not traced (the reader's own are).
template <typename Read>
KAQ_UNTRACED void ReadInPieces(QByteArrayView bytes, qsizetype piece, Read&& read) {
    StreamReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        read(reader, bytes.sliced(at, std::min(piece, bytes.size() - at)));
        if (reader.Pending() > StreamReader::kMaxMessage + piece) __builtin_trap();
    }
}

QString Build(const kaq::doublestrip::Message& message) {
    return std::visit(
        [](const auto& m) -> QString {
            using T = std::decay_t<decltype(m)>;
            using namespace kaq::doublestrip;
            if constexpr (std::is_same_v<T, ToDoMessage>) return BuildDSToDoMessage(m);
            else if constexpr (std::is_same_v<T, DoneMessage>) return BuildDSDoneMessage(m);
            else if constexpr (std::is_same_v<T, StopMessage>) return BuildDSStopMessage(m.Target, m.Token);
            else return BuildDSAckMessage(m.Kind, m.Token);
        },
        message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    // Read at once, the messages as the bytes they arrived in, one after another, and where each
    // ends: the other reads are compared with these bytes, and each is decoded once.
    QByteArray whole;
    QVarLengthArray<qsizetype, 64> ends;
    ends.append(0);
    ReadInPieces(bytes, bytes.size() + 1, [&](StreamReader& reader, QByteArrayView piece) {
        reader.Feed(piece, [&](QByteArrayView message) {
            // The messages are never more than the bytes.
            if (whole.isEmpty()) whole.reserve(bytes.size());
            whole += message;
            ends.append(whole.size());
        });
    });
    const qsizetype count = ends.size() - 1;
    const auto wholeMessage = [&](qsizetype i) { return QByteArrayView(whole).sliced(ends[i], ends[i + 1] - ends[i]); };
    QStringList texts;
    texts.reserve(count);
    for (qsizetype i = 0; i < count; ++i) texts << kaq::platform::FromCp1252(wholeMessage(i));

    // Cut in pieces, and a byte at a time, the bytes give the same messages in the same order:
    // the pieces as the texts the program takes from the reader, the bytes as they arrived.
    qsizetype taken = 0;
    ReadInPieces(bytes, 1 + data[0] % 64, [&](StreamReader& reader, QByteArrayView piece) {
        reader.Feed(piece);
        while (reader.HasMessage()) {
            if (taken == count || reader.TakeMessage() != texts[taken]) __builtin_trap();
            ++taken;
        }
    });
    if (taken != count) __builtin_trap();
    taken = 0;
    ReadInPieces(bytes, 1, [&](StreamReader& reader, QByteArrayView piece) {
        reader.Feed(piece, [&](QByteArrayView message) {
            if (taken == count || message != wholeMessage(taken)) __builtin_trap();
            ++taken;
        });
    });
    if (taken != count) __builtin_trap();

    for (const QString& text : texts) {
        if (!text.startsWith(QLatin1String("|KAQDS|")) || !text.endsWith(QLatin1Char('|'))) __builtin_trap();
        // What reads back builds again to the same text.
        if (const auto message = kaq::doublestrip::ParseMessage(text))
            if (kaq::doublestrip::ParseMessage(Build(*message)) != message) __builtin_trap();
    }
    return 0;
}
