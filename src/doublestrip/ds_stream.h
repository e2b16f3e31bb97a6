#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

// Cuts what arrives on the connection between two strips into whole message texts. The bytes are
// kept until a message is complete: it starts at "|KAQDS|" and ends at the bar after the last
// field its kind has. Bytes before a tag mean nothing and are dropped; so is a message that a new
// tag interrupts (it was cut short), one of an unknown kind, and one still incomplete after
// kMaxMessage bytes. The decisions depend only on the bytes, never on how they were split into
// reads, so the same bytes always give the same messages.
namespace kaq::doublestrip {

class StreamReader {
public:
    static constexpr qsizetype kMaxMessage = 64 * 1024;

    StreamReader() = default;
    // The kept bytes may lie in the reader itself.
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Takes the bytes of one read; the messages they complete wait for TakeMessage.
    void Feed(QByteArrayView bytes);
    // Takes the bytes of one read and hands each message they complete to `take`, oldest first,
    // as the bytes it arrived in (a view that holds only during the call). Nothing is decoded
    // or queued for a message taken this way.
    template <typename Take>
    void Feed(QByteArrayView bytes, Take&& take);
    // Always inline: they are asked after every read, and a build with checks in every member
    // access would otherwise keep each a call of its own.
    [[gnu::always_inline]] bool HasMessage() const { return !messages_.isEmpty(); }
    // The oldest complete message, as text ("|KAQDS|kind|...|").
    QString TakeMessage();
    // Bytes kept for a message not complete yet.
    [[gnu::always_inline]] qsizetype Pending() const { return keptSize_; }
    void Clear();

private:
    enum class Step { More, Again, Whole };

    // Keeps the bytes of a read where they need keeping; true when they may end a field or start
    // a tag, so that they must be cut, false when they were dealt with.
    bool Add(QByteArrayView bytes);
    // One step over the `size` bytes at `data`, the message being walked starting at the first:
    // says in `done` how many bytes at the front are done with (dropped, or the whole message).
    Step CutOne(const char* data, qsizetype size, qsizetype& done);
    // After cutting a read: only the bytes from `done` on are kept.
    void KeepFrom(QByteArrayView cut, qsizetype done);
    void Keep(QByteArrayView bytes);
    void DropKept(qsizetype count);

    static constexpr qsizetype kFirstRoom = 512;

    // Between messages only the beginning of a tag (or nothing); during a message, its bytes so
    // far. A plain buffer, as bytes often arrive one at a time and each is added with a store;
    // its first room is in the reader, which keeps most messages without an allocation.
    char firstRoom_[kFirstRoom];
    std::unique_ptr<char[]> grown_;
    char* kept_ = firstRoom_;
    qsizetype keptSize_ = 0;
    qsizetype keptRoom_ = kFirstRoom;
    // Taken from the front; a reader that never holds a message allocates nothing for them.
    QStringList messages_;
    // Where the walk over the message at the front stopped for want of bytes, so that each read
    // resumes there instead of searching the whole message again: bytes are only appended while
    // a message waits. kindEnd_ < 0 while its kind is not complete. Offsets count from the
    // message's first byte.
    bool walking_ = false;
    qsizetype kindEnd_ = -1;
    int fields_ = 0;
    int field_ = 0;
    qsizetype bar_ = 0;
    qsizetype searchFrom_ = 0;
};

template <typename Take>
void StreamReader::Feed(QByteArrayView bytes, Take&& take) {
    if (!Add(bytes)) return;
    // A read that arrives while nothing is kept is cut where it lies, and only what is left of
    // it is copied; otherwise it was added to the kept bytes, which are cut in place.
    const QByteArrayView cut = keptSize_ == 0 ? bytes : QByteArrayView(kept_, keptSize_);
    qsizetype done = 0;
    for (;;) {
        qsizetype step = 0;
        const Step s = CutOne(cut.data() + done, cut.size() - done, step);
        if (s == Step::Whole) take(cut.sliced(done, step));
        done += step;
        if (s == Step::More) break;
    }
    KeepFrom(cut, done);
}

}  // namespace kaq::doublestrip
