#include "core/record_codec.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <utility>

#include "platform/cp1252.h"
#include "platform/untraced.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define KAQ_CHECKED_BLOCKS 1
#endif
#endif

namespace kaq {
namespace {

// Under the address sanitizer a block copy checks its whole source and destination once, as the
// sanitizer's own memcpy does, and then copies without a check per value: checked value by value,
// the halt history's 3,075 Longs cost three shadow look-ups and the overflow and alignment checks
// each, every time a status file is read or written.
#ifdef KAQ_CHECKED_BLOCKS
#define KAQ_UNCHECKED __attribute__((no_sanitize("address", "undefined", "coverage")))
#define KAQ_BLOCK_COPY KAQ_UNCHECKED __attribute__((noinline))

KAQ_UNTRACED void CheckBlock(const void* first, qsizetype bytes, bool write) {
    void* bad = __asan_region_is_poisoned(const_cast<void*>(first), static_cast<std::size_t>(bytes));
    if (!bad) return;
    int here = 0;
    __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0), &here, bad, write ? 1 : 0,
                        static_cast<std::size_t>(bytes));
    __builtin_trap();
}

// The record's bytes of a block, and its values: the span from the first value of a column to
// its last, with the cells between.
template <typename T>
void CheckBlocks(const char* bytes, const T* values, qsizetype count, qsizetype stride, bool valuesWritten) {
    if (count <= 0) return;
    CheckBlock(bytes, static_cast<qsizetype>(sizeof(T)) * count, !valuesWritten);
    CheckBlock(values, static_cast<qsizetype>(sizeof(T)) * ((count - 1) * stride + 1), valuesWritten);
}
#else
#define KAQ_UNCHECKED
#define KAQ_BLOCK_COPY KAQ_UNTRACED
template <typename T>
void CheckBlocks(const char*, const T*, qsizetype, qsizetype, bool) {}
#endif

// The reader's loads, at positions it has checked. They decide nothing; traced, every field
// would hand the fuzzer the sanitizer's pointer-overflow compares of the address arithmetic.
// Not inlined: inlined into a traced caller, they would be traced with it.
KAQ_UNTRACED std::int16_t IntegerAt(const char* bytes, qsizetype pos) {
    return qFromLittleEndian<std::int16_t>(bytes + pos);
}

KAQ_UNTRACED std::int32_t LongAt(const char* bytes, qsizetype pos) {
    return qFromLittleEndian<std::int32_t>(bytes + pos);
}

// A value as it lies in the record and back. Marked as the block copies are, or it would not be
// inlined into them: a function built with the checks they leave out is called out of line.
template <typename T>
KAQ_UNCHECKED constexpr T LittleEndian(T value) {
    if constexpr (std::endian::native == std::endian::little)
        return value;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(__builtin_bswap16(static_cast<std::uint16_t>(value)));
    else
        return static_cast<T>(__builtin_bswap32(static_cast<std::uint32_t>(value)));
}

template <typename T>
KAQ_BLOCK_COPY void CopyValuesAt(const char* from, T* to, qsizetype count, qsizetype stride) {
    for (qsizetype i = 0; i < count; ++i, from += sizeof(T), to += stride) {
        T value;
        __builtin_memcpy(&value, from, sizeof(T));
        *to = LittleEndian(value);
    }
}

// A block of `count` values spread to to[0], to[stride], ... (a column of a table).
template <typename T>
void ValuesAt(const char* from, T* to, qsizetype count, qsizetype stride) {
    CheckBlocks<T>(from, to, count, stride, true);
    CopyValuesAt(from, to, count, stride);
}

template <typename T>
KAQ_BLOCK_COPY void CopyPutValues(const T* first, char* to, qsizetype count, qsizetype stride) {
    for (qsizetype i = 0; i < count; ++i, to += sizeof(T), first += stride) {
        const T value = LittleEndian(*first);
        __builtin_memcpy(to, &value, sizeof(T));
    }
}

// The other way: first[0], first[stride], ... written one after another.
template <typename T>
void PutValues(const T* first, char* to, qsizetype count, qsizetype stride) {
    CheckBlocks<T>(to, first, count, stride, false);
    CopyPutValues(first, to, count, stride);
}

// Whether `text` holds the `count` bytes at `bytes` already: a field that keeps its default, as
// most texts of a record do, then costs no new string. Either way the field ends up the same, so
// the compares decide nothing about the file and are not traced. No locals, so the sanitizer
// has no stack to guard on this path taken for every text.
KAQ_UNTRACED bool HoldsText(const QString& text, const char* bytes, qsizetype pos, qsizetype count) {
    if (text.size() != count) return false;
    if (count == 0) return text.isNull();
    // Bytes below 0x80 are their own character: the defaults are plain ASCII.
    const char16_t* have = reinterpret_cast<const char16_t*>(text.constData());
    const auto* from = reinterpret_cast<const unsigned char*>(bytes + pos);
    for (qsizetype i = 0; i < count; ++i)
        if (have[i] >= 0x80 || have[i] != from[i]) return false;
    return true;
}

KAQ_UNTRACED void DecodeText(QString& text, const char* bytes, qsizetype pos, qsizetype count) {
    text = count == 0 ? QString() : platform::FromCp1252(QByteArrayView(bytes + pos, count));
}

void PutLong(char* to, std::int32_t value) {
    qToLittleEndian<std::int32_t>(value, to);
}

}  // namespace

// The writer keeps room beyond what it has written and a pointer to it, so a field is stored
// with no call into the byte array; data() gives the bytes written and no more. Whether the room
// suffices says nothing about the record, so its compares, and the sanitizer's on the pointer
// arithmetic, are not traced.
RecordWriter::RecordWriter(QByteArray room) : data_(std::move(room)) {
    // Within the allocation it has: no copy, nothing allocated, unless the bytes are shared.
    data_.resize(data_.capacity());
    Resume();
}

KAQ_UNTRACED char* RecordWriter::Room(qsizetype count) {
    if (count > room_) Grow(count);
    char* at = base_ + size_;
    size_ += count;
    room_ -= count;
    return at;
}

void RecordWriter::Grow(qsizetype count) {
    data_.resize(std::max(size_ + count, 2 * data_.size()));
    Resume();
}

void RecordWriter::Resume() {
    base_ = data_.data();
    room_ = data_.size() - size_;
}

void RecordWriter::Reserve(qsizetype bytes) {
    if (bytes <= data_.size()) return;
    data_.resize(bytes);
    Resume();
}

const QByteArray& RecordWriter::data() const {
    // The bytes may now be shared: the next field finds no room and takes its own copy first.
    data_.truncate(size_);
    room_ = 0;
    return data_;
}

void RecordWriter::Integer(std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    char* to = Room(2);
    to[0] = static_cast<char>(v & 0xFF);
    to[1] = static_cast<char>(v >> 8);
}

void RecordWriter::Long(std::int32_t value) {
    PutLong(Room(4), value);
}

template <typename T>
void RecordWriter::Values(const T* first, qsizetype count, qsizetype stride) {
    PutValues(first, Room(static_cast<qsizetype>(sizeof(T)) * count), count, stride);
}

void RecordWriter::Longs(const std::int32_t* first, qsizetype count, qsizetype stride) {
    Values(first, count, stride);
}

void RecordWriter::Integers(const std::int16_t* first, qsizetype count, qsizetype stride) {
    Values(first, count, stride);
}

void RecordWriter::Boolean(bool value) {
    Integer(value ? -1 : 0);
}

void RecordWriter::String(const QString& text) {
    // Most texts of a record are empty: just the count.
    if (text.isEmpty()) {
        Integer(0);
        return;
    }
    // The text goes straight into the record behind its count, which is filled in after.
    const qsizetype countAt = size_;
    Integer(0);
    data_.truncate(size_);
    platform::AppendCp1252(data_, text);
    const qsizetype count = std::min<qsizetype>(data_.size() - countAt - 2, 32767);
    size_ = countAt + 2 + count;
    Resume();
    qToLittleEndian<std::int16_t>(static_cast<std::int16_t>(count), base_ + countAt);
}

void RecordWriter::Bytes(const QByteArray& raw) {
    data_.truncate(size_);
    data_.append(raw);
    size_ = data_.size();
    Resume();
}

inline bool RecordReader::Take(qsizetype count) {
    // One compare: a negative count turns into a huge unsigned one, and a failed reader has
    // nothing left.
    if (static_cast<std::size_t>(count) > static_cast<std::size_t>(end_ - pos_)) {
        Fail();
        return false;
    }
    return true;
}

std::int16_t RecordReader::Integer() {
    if (!Take(2)) return 0;
    const qsizetype at = pos_;
    pos_ += 2;
    return IntegerAt(bytes_, at);
}

std::int32_t RecordReader::Long() {
    if (!Take(4)) return 0;
    const qsizetype at = pos_;
    pos_ += 4;
    return LongAt(bytes_, at);
}

template <typename T>
void RecordReader::Values(T* first, qsizetype count, qsizetype stride) {
    const qsizetype bytes = static_cast<qsizetype>(sizeof(T)) * count;
    if (!Take(bytes)) return;
    ValuesAt(bytes_ + pos_, first, count, stride);
    pos_ += bytes;
}

void RecordReader::Integers(std::int16_t* first, qsizetype count, qsizetype stride) {
    Values(first, count, stride);
}

void RecordReader::Longs(std::int32_t* first, qsizetype count, qsizetype stride) {
    Values(first, count, stride);
}

bool RecordReader::Boolean() {
    return Integer() != 0;
}

QString RecordReader::String() {
    QString text;
    String(text);
    return text;
}

void RecordReader::String(QString& text) {
    // A failed reader gives a count of 0 and so the empty text; most texts of a record are empty.
    qsizetype count = Integer();
    if (count != 0 && !Take(count)) count = 0;
    const qsizetype at = pos_;
    pos_ += count;
    if (!HoldsText(text, bytes_, at, count)) DecodeText(text, bytes_, at, count);
}

QByteArray RecordReader::Bytes(int count) {
    if (!Take(count)) return {};
    const QByteArray bytes = data_.mid(pos_, count);
    pos_ += count;
    return bytes;
}

}  // namespace kaq
