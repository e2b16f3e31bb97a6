#include "core/record_codec.h"

#include <QtEndian>
#include <algorithm>

#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

std::int32_t LongAt(const unsigned char* p) {
    return qFromLittleEndian<std::int32_t>(p);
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

KAQ_UNTRACED void RecordWriter::Longs(const std::int32_t* first, qsizetype count, qsizetype stride) {
    const qsizetype start = data_.size();
    data_.resize(start + 4 * count);
    char* to = data_.data() + start;
    for (qsizetype i = 0; i < count; ++i, to += 4, first += stride) qToLittleEndian<std::int32_t>(*first, to);
}

void RecordWriter::Boolean(bool value) {
    Integer(value ? -1 : 0);
}

void RecordWriter::String(const QString& text) {
    // The text goes straight into the record behind its count, which is filled in after.
    const qsizetype countAt = data_.size();
    Integer(0);
    platform::AppendCp1252(data_, text);
    const qsizetype count = std::min<qsizetype>(data_.size() - countAt - 2, 32767);
    data_.truncate(countAt + 2 + count);
    const auto v = static_cast<std::uint16_t>(count);
    data_[countAt] = static_cast<char>(v & 0xFF);
    data_[countAt + 1] = static_cast<char>(v >> 8);
}

void RecordWriter::Bytes(const QByteArray& raw) {
    data_.append(raw);
}

bool RecordReader::Take(qsizetype count) {
    if (!ok_ || count < 0 || data_.size() - pos_ < count) {
        ok_ = false;
        return false;
    }
    return true;
}

std::int16_t RecordReader::Integer() {
    if (!Take(2)) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
    pos_ += 2;
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

std::int32_t RecordReader::Long() {
    if (!Take(4)) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
    pos_ += 4;
    return LongAt(p);
}

KAQ_UNTRACED void RecordReader::Longs(std::int32_t* first, qsizetype count, qsizetype stride) {
    if (!Take(4 * count)) return;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
    for (qsizetype i = 0; i < count; ++i, p += 4, first += stride) *first = qFromLittleEndian<std::int32_t>(p);
    pos_ += 4 * count;
}

bool RecordReader::Boolean() {
    return Integer() != 0;
}

QString RecordReader::String() {
    const std::int16_t count = Integer();
    if (!ok_) return {};
    if (!Take(count)) return {};
    const QString text = platform::FromCp1252(QByteArrayView(data_).sliced(pos_, count));
    pos_ += count;
    return text;
}

QByteArray RecordReader::Bytes(int count) {
    if (!Take(count)) return {};
    const QByteArray bytes = data_.mid(pos_, count);
    pos_ += count;
    return bytes;
}

}  // namespace kaq
