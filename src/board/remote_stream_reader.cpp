/*
 * Cuts a byte stream into queued requests. The text state outlives each Feed, so a command split
 * across reads is joined, and NextRequest takes the requests in arrival order.
 */
#include "board/remote_stream_reader.h"

#include <cstring>
#include <utility>

namespace kaq::board {

void RemoteStreamReader::Feed(const char* data, qsizetype size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        const auto* cut = static_cast<const char*>(std::memchr(p, 0xFF, static_cast<std::size_t>(end - p)));
        const char* const segmentEnd = cut ? cut : end;
        if (!inText_) {
            const auto* start =
                static_cast<const char*>(std::memchr(p, 0x01, static_cast<std::size_t>(segmentEnd - p)));
            if (start) {
                inText_ = true;
                p = start + 1;
            } else {
                p = segmentEnd;
            }
        }
        if (inText_ && p < segmentEnd) Collect(p, segmentEnd - p);
        if (!cut) break;
        // Goes first so the text is queued ahead of the request for everything, and clears
        // everythingLast_: 01 41 FF FF queues the text 41, then one such request.
        TakeText();
        if (!everythingLast_) requests_.push_back({true, {}});
        everythingLast_ = true;
        // The 0xFFs that follow ask nothing more: a flood of them costs a pass one scan.
        p = cut + 1;
        while (p < end && static_cast<unsigned char>(*p) == 0xFF) ++p;
    }
}

void RemoteStreamReader::Collect(const char* from, qsizetype size) {
    if (size >= kMaxUnread) {
        text_ = QByteArray(from + size - kMaxUnread, kMaxUnread);
        return;
    }
    // With 65530 bytes held and 10 arriving, over is 4: the 4 oldest go.
    const qsizetype over = text_.size() + size - kMaxUnread;
    if (over > 0) text_.remove(0, over);
    text_.append(from, size);
}

void RemoteStreamReader::TakeText() {
    if (!inText_) return;
    requests_.push_back({false, std::exchange(text_, {})});
    inText_ = false;
    everythingLast_ = false;
}

RemoteStreamReader::Request RemoteStreamReader::NextRequest() {
    // The index is unchecked, so HasRequest() must be true before the call.
    Request next = std::move(requests_[next_++]);
    if (next_ == requests_.size()) {
        requests_.clear();
        next_ = 0;
        // Left set, it would have the next 0xFF dropped although nothing is queued.
        everythingLast_ = false;
    }
    return next;
}

}  // namespace kaq::board
