#include "core/record_codec.h"

#include <QtEndian>
#include <algorithm>

#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

// The reader's loads, at positions it has checked. They decide nothing; traced, every field
// would hand the fuzzer the sanitizer's pointer-overflow compares of the address arithmetic.
// Not inlined: inlined into a traced caller, they would be traced with it.
KAQ_UNTRACED std::int16_t IntegerAt(const char* bytes, qsizetype pos) {
    return qFromLittleEndian<std::int16_t>(bytes + pos);
}

KAQ_UNTRACED std::int32_t LongAt(const char* bytes, qsizetype pos) {
    return qFromLittleEndian<std::int32_t>(bytes + pos);
}

// A block of `count` values spread to to[0], to[stride], ... (a column of a table).
template <typename T>
KAQ_UNTRACED void ValuesAt(const char* from, T* to, qsizetype count, qsizetype stride) {
    for (qsizetype i = 0; i < count; ++i, from += sizeof(T), to += stride) *to = qFromLittleEndian<T>(from);
}

// The other way: first[0], first[stride], ... written one after another.
template <typename T>
KAQ_UNTRACED void PutValues(const T* first, char* to, qsizetype count, qsizetype stride) {
    for (qsizetype i = 0; i < count; ++i, to += sizeof(T), first += stride) qToLittleEndian<T>(*first, to);
}

KAQ_UNTRACED QString TextAt(const char* bytes, qsizetype pos, qsizetype count) {
    return platform::FromCp1252(QByteArrayView(bytes + pos, count));
}

void PutLong(char* to, std::int32_t value) {
    qToLittleEndian<std::int32_t>(value, to);
}

}  // namespace

void RecordWriter::Integer(std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    data_.append(bytes, 2);
}

void RecordWriter::Long(std::int32_t value) {
    char bytes[4];
    PutLong(bytes, value);
    data_.append(bytes, 4);
}

template <typename T>
void RecordWriter::Values(const T* first, qsizetype count, qsizetype stride) {
    const qsizetype start = data_.size();
    data_.resize(start + static_cast<qsizetype>(sizeof(T)) * count);
    PutValues(first, data_.data() + start, count, stride);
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
    const qsizetype countAt = data_.size();
    Integer(0);
    platform::AppendCp1252(data_, text);
    const qsizetype count = std::min<qsizetype>(data_.size() - countAt - 2, 32767);
    data_.truncate(countAt + 2 + count);
    qToLittleEndian<std::int16_t>(static_cast<std::int16_t>(count), data_.data() + countAt);
}

void RecordWriter::Bytes(const QByteArray& raw) {
    data_.append(raw);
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
    // A failed reader gives a count of 0 and so the empty text; most texts of a record are empty.
    const std::int16_t count = Integer();
    if (count == 0) return {};
    if (!Take(count)) return {};
    const qsizetype at = pos_;
    pos_ += count;
    return TextAt(bytes_, at, count);
}

QByteArray RecordReader::Bytes(int count) {
    if (!Take(count)) return {};
    const QByteArray bytes = data_.mid(pos_, count);
    pos_ += count;
    return bytes;
}

}  // namespace kaq
