#include "doublestrip/ds_stream.h"

#include <cstring>

#include "doublestrip/ds_messages.h"
#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq::doublestrip {
namespace {

constexpr char kTag[] = "|KAQDS|";
constexpr qsizetype kTagSize = sizeof(kTag) - 1;

// Where the first tag of `data` starts, or -1.
qsizetype FindTag(const char* data, qsizetype size) {
    const void* at = memmem(data, static_cast<std::size_t>(size), kTag, kTagSize);
    return at ? static_cast<const char*>(at) - data : -1;
}

// Where the first bar of `data` at `from` or later is, or -1.
qsizetype FindBar(const char* data, qsizetype size, qsizetype from) {
    const void* at = std::memchr(data + from, '|', static_cast<std::size_t>(size - from));
    return at ? static_cast<const char*>(at) - data : -1;
}

bool TagAt(const char* data, qsizetype size, qsizetype at) {
    return size - at >= kTagSize && std::memcmp(data + at, kTag, kTagSize) == 0;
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
    // A message waiting for its next bar takes bytes without one as they are: the walk would
    // find nothing new in them, and they cannot start a new tag.
    if (walking_ && pending_.size() + bytes.size() <= kMaxMessage && !HasBar(bytes)) {
        Keep(bytes);
        searchFrom_ = pending_.size();
        return;
    }
    Keep(bytes);
    while (CutOne()) {
    }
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
            // Keep what could be the start of a tag whose rest is still on its way.
            // Dropped in place: the buffer keeps its room for the next read.
            if (size >= kTagSize) pending_.remove(0, size - (kTagSize - 1));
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
