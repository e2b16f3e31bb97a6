#include "doublestrip/ds_stream.h"

#include <algorithm>
#include <cstring>

#include "doublestrip/ds_messages.h"
#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq::doublestrip {
namespace {

constexpr char kTagBytes[] = "|KAQDS|";
constexpr qsizetype kTagSize = sizeof(kTagBytes) - 1;

// Where the first bar of `data` at `from` or later is, or -1.
qsizetype FindBar(const char* data, qsizetype size, qsizetype from) {
    // Reads a byte at a time often have nothing left to search.
    if (from >= size) return -1;
    const void* at = std::memchr(data + from, '|', static_cast<std::size_t>(size - from));
    return at ? static_cast<const char*>(at) - data : -1;
}

// Whether a tag starts at the bar at `at`; most bars are followed by anything but the tag's
// first letter, so that is looked at before the whole tag.
bool TagAt(const char* data, qsizetype size, qsizetype at) {
    return size - at >= kTagSize && data[at + 1] == kTagBytes[1] && std::memcmp(data + at, kTagBytes, kTagSize) == 0;
}

// Where the first tag of `data` starts, or -1. A tag starts at a bar, and bytes between
// messages seldom hold one, so only the bars are looked at.
qsizetype FindTag(const char* data, qsizetype size) {
    for (qsizetype bar = FindBar(data, size, 0); bar >= 0; bar = FindBar(data, size, bar + 1))
        if (TagAt(data, size, bar)) return bar;
    return -1;
}

// Whether `bytes` hold a bar: only a shortcut past cutting them, which would find none either, so
// its compares decide nothing about the messages (and the one run for every byte read would cost
// the fuzzer more than the byte). A byte read alone is looked at as a byte: a block search costs
// more than the byte.
KAQ_UNTRACED bool HasBar(QByteArrayView bytes) {
    if (bytes.size() == 1) return bytes.front() == '|';
    return bytes.size() > 1 && std::memchr(bytes.data(), '|', static_cast<std::size_t>(bytes.size())) != nullptr;
}

// Whether `bytes` are the tag's bytes from `expected` on; a single byte is compared as a byte,
// which costs less than a block compare.
bool BeginsTagFrom(QByteArrayView bytes, const char* expected) {
    if (bytes.size() == 1) return bytes.front() == *expected;
    return std::memcmp(bytes.data(), expected, static_cast<std::size_t>(bytes.size())) == 0;
}

// Between messages: how many of the last bytes of `data` could be the start of a tag whose rest
// is still on its way. Of a tag's bars only the first is among its first kTagSize - 1 bytes, so
// only the last bar among the last bytes can begin one.
qsizetype TagStart(const char* data, qsizetype size) {
    const qsizetype from = size < kTagSize ? 0 : size - (kTagSize - 1);
    for (qsizetype at = size - 1; at >= from; --at) {
        if (data[at] != '|') continue;
        const qsizetype length = size - at;
        return BeginsTagFrom(QByteArrayView(data + at, length), kTagBytes) ? length : 0;
    }
    return 0;
}

}  // namespace

void StreamReader::Feed(QByteArrayView bytes) {
    Feed(bytes, [this](QByteArrayView message) { messages_.push_back(platform::FromCp1252(message)); });
}

bool StreamReader::Add(QByteArrayView bytes) {
    // Bytes without a bar end no field and start no tag (a tag ends with one, and the bytes
    // before them hold none).
    const bool bar = HasBar(bytes);
    if (walking_) {
        // A message waiting for its next bar takes them as they are.
        if (!bar && keptSize_ + bytes.size() <= kMaxMessage) {
            Keep(bytes);
            searchFrom_ = keptSize_;
            return false;
        }
        Keep(bytes);
        return true;
    }
    // Between messages, with no beginning of a tag kept, they mean nothing; a read with a bar is
    // cut where it lies.
    if (keptSize_ == 0) return bar;
    if (bar) {
        Keep(bytes);
        return true;
    }
    // They go on with the beginning of a tag kept, or end it.
    if (keptSize_ + bytes.size() < kTagSize && BeginsTagFrom(bytes, kTagBytes + keptSize_))
        Keep(bytes);
    else
        DropKept(keptSize_);
    return false;
}

KAQ_UNTRACED void StreamReader::Keep(QByteArrayView bytes) {
    const qsizetype size = keptSize_ + bytes.size();
    if (size > keptRoom_) {
        const qsizetype room = std::max(2 * keptRoom_, size);
        auto grown = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(room));
        std::memcpy(grown.get(), kept_, static_cast<std::size_t>(keptSize_));
        grown_ = std::move(grown);
        kept_ = grown_.get();
        keptRoom_ = room;
    }
    if (bytes.size() == 1)
        kept_[keptSize_] = bytes.front();
    else if (!bytes.isEmpty())
        std::memcpy(kept_ + keptSize_, bytes.data(), static_cast<std::size_t>(bytes.size()));
    keptSize_ = size;
}

KAQ_UNTRACED void StreamReader::DropKept(qsizetype count) {
    keptSize_ -= count;
    if (keptSize_ > 0 && count > 0) std::memmove(kept_, kept_ + count, static_cast<std::size_t>(keptSize_));
}

KAQ_UNTRACED void StreamReader::KeepFrom(QByteArrayView cut, qsizetype done) {
    // The bytes were cut in place when some were kept already, and where they arrived when not.
    if (keptSize_ == 0)
        Keep(cut.sliced(done));
    else
        DropKept(done);
}

QString StreamReader::TakeMessage() {
    if (messages_.isEmpty()) return {};
    return messages_.takeFirst();
}

void StreamReader::Clear() {
    grown_.reset();
    kept_ = firstRoom_;
    keptRoom_ = kFirstRoom;
    keptSize_ = 0;
    messages_.clear();
    walking_ = false;
}

StreamReader::Step StreamReader::CutOne(const char* data, qsizetype size, qsizetype& done) {
    if (!walking_) {
        const qsizetype tag = FindTag(data, size);
        if (tag < 0) {
            done = size - TagStart(data, size);
            return Step::More;
        }
        done = tag;
        walking_ = true;
        kindEnd_ = -1;
        searchFrom_ = kTagSize;
        return Step::Again;
    }
    // A message that cannot be whole within kMaxMessage bytes, or of no kind, is dropped by its
    // first byte, and the search for a tag goes on after it.
    const auto dropFirst = [&] {
        done = 1;
        walking_ = false;
        return Step::Again;
    };
    if (kindEnd_ < 0) {
        const qsizetype kindEnd = FindBar(data, size, searchFrom_);
        if (kindEnd < 0) {
            if (size > kMaxMessage) return dropFirst();
            searchFrom_ = size;
            return Step::More;
        }
        fields_ = FieldCountOfBytes(QByteArrayView(data + kTagSize, kindEnd - kTagSize));
        if (fields_ == 0) return dropFirst();
        kindEnd_ = kindEnd;
        // The bar closing field n (1-based) is bar number n after the opening one.
        bar_ = kindEnd;
        field_ = 2;
        searchFrom_ = bar_ + 1;
    }
    for (; field_ < fields_; ++field_) {
        const qsizetype next = FindBar(data, size, searchFrom_);
        if (next < 0 || next > kMaxMessage) {
            if (size > kMaxMessage) return dropFirst();
            searchFrom_ = size;
            return Step::More;
        }
        if (TagAt(data, size, bar_)) {
            // A new message begins inside this one: this one was cut short.
            done = bar_;
            walking_ = false;
            return Step::Again;
        }
        bar_ = next;
        searchFrom_ = bar_ + 1;
    }
    done = bar_ + 1;
    walking_ = false;
    return Step::Whole;
}

}  // namespace kaq::doublestrip
