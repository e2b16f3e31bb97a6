#include "doublestrip/ds_stream.h"

#include <cstring>

#include "doublestrip/ds_messages.h"
#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq::doublestrip {
namespace {

constexpr char kTag[] = "|KAQDS|";
constexpr qsizetype kTagSize = sizeof(kTag) - 1;

// Where the first bar of `data` at `from` or later is, or -1.
qsizetype FindBar(const char* data, qsizetype size, qsizetype from) {
    const void* at = std::memchr(data + from, '|', static_cast<std::size_t>(size - from));
    return at ? static_cast<const char*>(at) - data : -1;
}

// Whether a tag starts at the bar at `at`; most bars are followed by anything but the tag's
// first letter, so that is looked at before the whole tag.
bool TagAt(const char* data, qsizetype size, qsizetype at) {
    return size - at >= kTagSize && data[at + 1] == kTag[1] && std::memcmp(data + at, kTag, kTagSize) == 0;
}

// Where the first tag of `data` starts, or -1. A tag starts at a bar, and bytes between
// messages seldom hold one, so only the bars are looked at.
qsizetype FindTag(const char* data, qsizetype size) {
    for (qsizetype bar = FindBar(data, size, 0); bar >= 0; bar = FindBar(data, size, bar + 1))
        if (TagAt(data, size, bar)) return bar;
    return -1;
}

// A byte read alone is looked at as a byte: a block search costs more than the byte.
bool HasBar(QByteArrayView bytes) {
    return bytes.size() == 1 ? bytes.front() == '|' : bytes.contains('|');
}

}  // namespace

StreamReader::StreamReader() {
    // Room for a message or two, so that bytes arriving a few at a time are not stored by
    // growing the buffer step by step.
    pending_.reserve(kFirstRoom);
}

void StreamReader::Feed(QByteArrayView bytes) {
    // Bytes without a bar end no field and no tag (a tag ends with one, and the bytes before
    // them hold none): a message waiting for its next bar takes them as they are, and between
    // messages they only move on the bytes that may start a tag.
    if (!HasBar(bytes)) {
        if (!walking_) {
            Keep(bytes);
            KeepTagStart();
            return;
        }
        if (pending_.size() + bytes.size() <= kMaxMessage) {
            Keep(bytes);
            searchFrom_ = pending_.size();
            return;
        }
    }
    Keep(bytes);
    while (CutOne()) {
    }
}

void StreamReader::KeepTagStart() {
    // Dropped in place: the buffer keeps its room for the next read.
    if (pending_.size() >= kTagSize) pending_.remove(0, pending_.size() - (kTagSize - 1));
}

KAQ_UNTRACED void StreamReader::Keep(QByteArrayView bytes) {
    if (bytes.size() == 1)
        pending_.append(bytes.front());
    else
        pending_ += bytes;
}

QString StreamReader::TakeMessage() {
    if (messages_.isEmpty()) return {};
    return messages_.takeFirst();
}

void StreamReader::Clear() {
    pending_.clear();
    messages_.clear();
    walking_ = false;
}

void StreamReader::Drop(qsizetype count) {
    pending_.remove(0, count);
    walking_ = false;
}

bool StreamReader::CutOne() {
    // The pending bytes are searched in place: no view or copy of them is made for a step.
    const char* data = pending_.constData();
    const qsizetype size = pending_.size();
    if (!walking_) {
        const qsizetype tag = FindTag(data, size);
        if (tag < 0) {
            KeepTagStart();
            return false;
        }
        pending_.remove(0, tag);
        walking_ = true;
        kindEnd_ = -1;
        searchFrom_ = kTagSize;
        return true;
    }
    if (kindEnd_ < 0) {
        const qsizetype kindEnd = FindBar(data, size, searchFrom_);
        if (kindEnd < 0) {
            if (size > kMaxMessage) {
                Drop(1);
                return true;
            }
            searchFrom_ = size;
            return false;
        }
        fields_ = FieldCountOfBytes(QByteArrayView(data + kTagSize, kindEnd - kTagSize));
        if (fields_ == 0) {
            Drop(1);
            return true;
        }
        kindEnd_ = kindEnd;
        // The bar closing field n (1-based) is bar number n after the opening one.
        bar_ = kindEnd;
        field_ = 2;
        searchFrom_ = bar_ + 1;
    }
    for (; field_ < fields_; ++field_) {
        const qsizetype next = FindBar(data, size, searchFrom_);
        if (next < 0 || next > kMaxMessage) {
            if (size > kMaxMessage) {
                Drop(1);
                return true;
            }
            searchFrom_ = size;
            return false;
        }
        if (TagAt(data, size, bar_)) {
            // A new message begins inside this one: this one was cut short.
            Drop(bar_);
            return true;
        }
        bar_ = next;
        searchFrom_ = bar_ + 1;
    }
    TakeWhole(bar_ + 1);
    return true;
}

void StreamReader::TakeWhole(qsizetype size) {
    messages_.push_back(platform::FromCp1252(QByteArrayView(pending_).first(size)));
    Drop(size);
}

}  // namespace kaq::doublestrip
