#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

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

    StreamReader();
    void Feed(QByteArrayView bytes);
    bool HasMessage() const { return !messages_.isEmpty(); }
    // The oldest complete message, as text ("|KAQDS|kind|...|").
    QString TakeMessage();
    // Bytes kept for a message not complete yet.
    qsizetype Pending() const { return pending_.size(); }
    void Clear();

private:
    // One step over the pending bytes; false when more bytes are needed.
    bool CutOne();
    // Drops the first `count` pending bytes; the message being walked goes with them.
    void Drop(qsizetype count);
    // Appends to the pending bytes (a single byte without a block copy).
    void Keep(QByteArrayView bytes);
    // Between messages: keeps only what could be the start of a tag whose rest is still on its way.
    void KeepTagStart();
    // The first `size` pending bytes are a whole message: it is queued and its bytes dropped.
    void TakeWhole(qsizetype size);

    static constexpr qsizetype kFirstRoom = 512;

    QByteArray pending_;
    // Taken from the front; a reader that never holds a message allocates nothing for them.
    QStringList messages_;
    // Where the walk over the message at the front stopped for want of bytes, so that each read
    // resumes there instead of searching the whole message again: bytes are only appended while
    // a message waits. kindEnd_ < 0 while its kind is not complete.
    bool walking_ = false;
    qsizetype kindEnd_ = -1;
    int fields_ = 0;
    int field_ = 0;
    qsizetype bar_ = 0;
    qsizetype searchFrom_ = 0;
};

}  // namespace kaq::doublestrip
