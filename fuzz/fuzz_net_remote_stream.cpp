// What a network remote sends, cut into requests: any bytes, in deliveries of any size.
#include <QByteArray>
#include <cstdint>

#include "board/remote_stream_reader.h"
#include "platform/untraced.h"

// The 0xFFs of the input, counted apart from the reader: its compares teach the fuzzer nothing.
KAQ_UNTRACED static std::size_t CountCuts(const char* bytes, std::size_t length) {
    std::size_t cuts = 0;
    for (std::size_t i = 0; i < length; ++i) cuts += static_cast<unsigned char>(bytes[i]) == 0xFF;
    return cuts;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets how the rest is cut into deliveries; the remote then goes quiet.
    const std::size_t piece = 1 + data[0];
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    kaq::board::RemoteStreamReader reader;
    const std::size_t cuts = CountCuts(bytes, length);
    std::size_t everything = 0;
    std::size_t textBytes = 0;
    for (std::size_t at = 0; at < length; at += piece) {
        reader.Feed(bytes + at, static_cast<qsizetype>(std::min(piece, length - at)));
        bool everythingLast = false;
        while (reader.HasRequest()) {
            const auto request = reader.NextRequest();
            if (request.Everything) {
                ++everything;
                if (!request.Text.isEmpty()) __builtin_trap();
                // 0xFFs with no command between them ask once.
                if (everythingLast) __builtin_trap();
                everythingLast = true;
                continue;
            }
            everythingLast = false;
            if (request.Text.size() > kaq::board::RemoteStreamReader::kMaxUnread) __builtin_trap();
            if (request.Text.contains('\xFF')) __builtin_trap();
            textBytes += static_cast<std::size_t>(request.Text.size());
        }
    }
    reader.TakeText();
    while (reader.HasRequest()) textBytes += static_cast<std::size_t>(reader.NextRequest().Text.size());
    // At most one request for every 0xFF and at least one when any came, and no text longer
    // than what came.
    if (everything > cuts || (cuts > 0 && everything == 0) || textBytes > length) __builtin_trap();
    if (reader.CollectingText()) __builtin_trap();
    return 0;
}
