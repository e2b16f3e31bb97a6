#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kaq {

// The binary layout of the program's state files: little-endian, no header, no padding;
// Integer 16-bit, Long 32-bit, Boolean an Integer (-1 true, 0 false), String a 16-bit byte
// count followed by Windows-1252 bytes. Each record's codec writes and reads its fields in
// order with these two classes.
class RecordWriter {
public:
    RecordWriter() = default;
    // Writes over `room`'s bytes from the start: a caller that encodes again and again gives
    // back the last record's bytes and the writer takes no new allocation while they suffice.
    explicit RecordWriter(QByteArray room);

    void Integer(std::int16_t value);
    void Long(std::int32_t value);
    // `count` Longs taken from first[0], first[stride], ... in one append.
    void Longs(const std::int32_t* first, qsizetype count, qsizetype stride = 1);
    // The same for Integers.
    void Integers(const std::int16_t* first, qsizetype count, qsizetype stride = 1);
    void Boolean(bool value);
    // A text longer than 32767 bytes is cut there: the count must stay a positive Integer.
    void String(const QString& text);
    void Bytes(const QByteArray& raw);
    // Room for a record of about this size, allocated once instead of growing field by field.
    void Reserve(qsizetype bytes);

    // The bytes written so far.
    const QByteArray& data() const;

private:
    template <typename T>
    void Values(const T* first, qsizetype count, qsizetype stride);
    // Where the next `count` bytes go; the record grows by them.
    char* Room(qsizetype count);
    void Grow(qsizetype count);
    // Takes up the byte array again after it was changed as a whole.
    void Resume();

    mutable QByteArray data_;  // the record, then room for more until data() trims it
    char* base_ = nullptr;     // data_'s bytes while room_ is not 0
    qsizetype size_ = 0;       // what is written
    mutable qsizetype room_ = 0;
};

// Reads fields in order. Reading past the end, or a String count that is negative or runs
// past the end, fails the reader: every later read gives 0 or "", and ok() stays false, so a
// codec reads a whole record and then rejects it at once.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& data) : data_(data), bytes_(data.constData()) {}

    std::int16_t Integer();
    std::int32_t Long();
    // `count` Longs in a row with one check of the length, stored at first[0], first[stride], ...
    // (a column of a table). A block that runs past the end fails the reader and stores nothing.
    void Longs(std::int32_t* first, qsizetype count, qsizetype stride = 1);
    // The same for Integers.
    void Integers(std::int16_t* first, qsizetype count, qsizetype stride = 1);
    // Any non-zero Integer reads as true.
    bool Boolean();
    QString String();
    // The same into `text`, which is left as it is when it already holds the text read (a field
    // still at its default costs no new string); a failed read leaves it empty.
    void String(QString& text);
    QByteArray Bytes(int count);

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == data_.size(); }
    qsizetype position() const { return pos_; }
    // Closes the window as well: every later read then finds nothing left, so a read checks only
    // its length.
    void Fail() {
        ok_ = false;
        end_ = pos_;
    }

private:
    bool Take(qsizetype count);
    template <typename T>
    void Values(T* first, qsizetype count, qsizetype stride);

    const QByteArray& data_;
    const char* bytes_;
    qsizetype pos_ = 0;
    qsizetype end_ = data_.size();  // what may still be read; pos_ once the reader failed
    bool ok_ = true;
};

}  // namespace kaq
