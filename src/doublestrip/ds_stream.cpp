#include "doublestrip/ds_stream.h"

#include "doublestrip/ds_messages.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

const QByteArray kTagBytes = QByteArrayLiteral("|KAQDS|");

}  // namespace

void StreamReader::Feed(const QByteArray& bytes) {
    pending_ += bytes;
    while (CutOne()) {
    }
}

QString StreamReader::TakeMessage() {
    if (messages_.empty()) return {};
    QString m = messages_.front();
    messages_.pop_front();
    return m;
}

void StreamReader::Clear() {
    pending_.clear();
    messages_.clear();
}

bool StreamReader::CutOne() {
    const qsizetype tag = pending_.indexOf(kTagBytes);
    if (tag < 0) {
        // Keep what could be the start of a tag whose rest is still on its way.
        if (pending_.size() >= kTagBytes.size()) pending_ = pending_.right(kTagBytes.size() - 1);
        return false;
    }
    pending_.remove(0, tag);
    const qsizetype kindEnd = pending_.indexOf('|', kTagBytes.size());
    if (kindEnd < 0) {
        if (pending_.size() > kMaxMessage) {
            pending_.remove(0, 1);
            return true;
        }
        return false;
    }
    const int fields = FieldCount(platform::FromCp1252(pending_.mid(kTagBytes.size(), kindEnd - kTagBytes.size())));
    if (fields == 0) {
        pending_.remove(0, 1);
        return true;
    }
    // The bar closing field n (1-based) is bar number n after the opening one.
    qsizetype bar = kindEnd;
    for (int n = 2; n < fields; ++n) {
        const qsizetype next = pending_.indexOf('|', bar + 1);
        if (next < 0 || next > kMaxMessage) {
            if (pending_.size() > kMaxMessage) {
                pending_.remove(0, 1);
                return true;
            }
            return false;
        }
        if (pending_.mid(bar, kTagBytes.size()) == kTagBytes) {
            // A new message begins inside this one: this one was cut short.
            pending_.remove(0, bar);
            return true;
        }
        bar = next;
    }
    messages_.push_back(platform::FromCp1252(pending_.left(bar + 1)));
    pending_.remove(0, bar + 1);
    return true;
}

}  // namespace kaq::doublestrip
