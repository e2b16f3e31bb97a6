#include "doublestrip/ds_stream.h"

#include "doublestrip/ds_messages.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

const QByteArray kTagBytes = QByteArrayLiteral("|KAQDS|");

}  // namespace

void StreamReader::Feed(QByteArrayView bytes) {
    pending_ += bytes;
    while (CutOne()) {
    }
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
    if (!walking_) {
        const qsizetype tag = pending_.indexOf(kTagBytes);
        if (tag < 0) {
            // Keep what could be the start of a tag whose rest is still on its way.
            // Dropped in place: the buffer keeps its room for the next read.
            if (pending_.size() >= kTagBytes.size()) pending_.remove(0, pending_.size() - (kTagBytes.size() - 1));
            return false;
        }
        pending_.remove(0, tag);
        walking_ = true;
        kindEnd_ = -1;
        searchFrom_ = kTagBytes.size();
    }
    if (kindEnd_ < 0) {
        const qsizetype kindEnd = pending_.indexOf('|', searchFrom_);
        if (kindEnd < 0) {
            if (pending_.size() > kMaxMessage) {
                Drop(1);
                return true;
            }
            searchFrom_ = pending_.size();
            return false;
        }
        fields_ = FieldCountOfBytes(QByteArrayView(pending_).sliced(kTagBytes.size(), kindEnd - kTagBytes.size()));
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
        const qsizetype next = pending_.indexOf('|', searchFrom_);
        if (next < 0 || next > kMaxMessage) {
            if (pending_.size() > kMaxMessage) {
                Drop(1);
                return true;
            }
            searchFrom_ = pending_.size();
            return false;
        }
        if (QByteArrayView(pending_).sliced(bar_).startsWith(kTagBytes)) {
            // A new message begins inside this one: this one was cut short.
            Drop(bar_);
            return true;
        }
        bar_ = next;
        searchFrom_ = bar_ + 1;
    }
    messages_.push_back(platform::FromCp1252(QByteArrayView(pending_).first(bar_ + 1)));
    Drop(bar_ + 1);
    return true;
}

}  // namespace kaq::doublestrip
