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
            if constexpr (std::is_same_v<T, ToDoMessage>)
                return BuildDSToDoMessage(m);
            else if constexpr (std::is_same_v<T, DoneMessage>)
                return BuildDSDoneMessage(m);
            else if constexpr (std::is_same_v<T, StopMessage>)
                return BuildDSStopMessage(m.Target, m.Token);
            else if constexpr (std::is_same_v<T, MasterMessage>)
                return BuildDSMasterMessage(m);
            else if constexpr (std::is_same_v<T, PartnerMessage>)
                return BuildDSPartnerMessage(m);
            else if constexpr (std::is_same_v<T, AliveMessage>)
                return "|KAQDS|DSAlive|" + m.Strip + "|";
            else
                return BuildDSAckMessage(m.Kind, m.Token);
        },
        message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    // Read at once, as the program reads: the texts of the messages, each decoded once.
    QStringList texts;
    ReadInPieces(bytes, bytes.size() + 1, [&texts](StreamReader& reader, QByteArrayView piece) {
        reader.Feed(piece);
        while (reader.HasMessage()) texts << reader.TakeMessage();
    });
    // The same messages as the bytes they arrived in (every byte reads back to itself), one after
    // another, and where each ends: the other reads take them as bytes and are compared with these.
    QByteArray whole;
    qsizetype length = 0;
    for (const QString& text : texts) length += text.size();
    whole.reserve(length);
    QVarLengthArray<qsizetype, 64> ends;
    ends.append(0);
    for (const QString& text : texts) {
        kaq::platform::AppendCp1252(whole, text);
        ends.append(whole.size());
    }
    const qsizetype count = texts.size();
    const auto wholeMessage = [&](qsizetype i) { return QByteArrayView(whole).sliced(ends[i], ends[i + 1] - ends[i]); };

    // Cut in pieces, and a byte at a time, the bytes give the same messages in the same order.
    for (const qsizetype piece : {static_cast<qsizetype>(1 + data[0] % 64), qsizetype{1}}) {
        qsizetype taken = 0;
        ReadInPieces(bytes, piece, [&](StreamReader& reader, QByteArrayView bytesRead) {
            reader.Feed(bytesRead, [&](QByteArrayView message) {
                if (taken == count || message != wholeMessage(taken)) __builtin_trap();
                ++taken;
            });
        });
        if (taken != count) __builtin_trap();
    }

    for (const QString& text : texts) {
        if (!text.startsWith(QLatin1String("|KAQDS|")) || !text.endsWith(QLatin1Char('|'))) __builtin_trap();
        // What reads back builds again to the same text.
        if (const auto message = kaq::doublestrip::ParseMessage(text))
            if (kaq::doublestrip::ParseMessage(Build(*message)) != message) __builtin_trap();
    }
    return 0;
}
