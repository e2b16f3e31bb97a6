/*
 * Puts a 12-byte trailer behind a buffer and judges it on reading. AppendFileCheck writes the
 * fields at offsets 0, 4 and 8 of the trailer, and CheckOf reads them at the same offsets, so both
 * must change together. ContentOf turns that verdict into bytes or a refusal.
 */
#include "core/file_check.h"

#include <zlib.h>
#include <QtEndian>
#include <algorithm>
#include <cstdint>

namespace kaq {
namespace {

constexpr char kMark[4] = {'K', 'A', 'Q', '\x01'};

std::uint32_t Crc32(QByteArrayView bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

void AppendFileCheck(QByteArray& bytes) {
    const qsizetype size = bytes.size();
    // Taken before the resize, so the CRC covers the content alone: 100 bytes grow to 112, with
    // the count 100 at offset 104.
    const std::uint32_t crc = Crc32(bytes);
    bytes.resize(size + kFileCheckBytes);
    char* check = bytes.data() + size;
    std::copy(std::begin(kMark), std::end(kMark), check);
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(size), check + 4);
    qToLittleEndian<std::uint32_t>(crc, check + 8);
}

FileCheck CheckOf(QByteArrayView bytes) {
    if (bytes.size() < kFileCheckBytes) return FileCheck::None;
    const qsizetype size = bytes.size() - kFileCheckBytes;
    const char* check = bytes.data() + size;
    const bool mark = std::equal(std::begin(kMark), std::end(kMark), check);
    const bool count = qFromLittleEndian<std::uint32_t>(check + 4) == static_cast<std::uint32_t>(size);
    const bool crc = qFromLittleEndian<std::uint32_t>(check + 8) == Crc32(bytes.first(size));
    // A flipped content byte fails only the CRC, which leaves 2: Damaged.
    const int holding = int{mark} + int{count} + int{crc};
    if (holding == 3) return FileCheck::Sound;
    return holding == 2 ? FileCheck::Damaged : FileCheck::None;
}

std::optional<FileContent> ContentOf(const QByteArray& file, QString* why) {
    switch (CheckOf(file)) {
    case FileCheck::Sound:
        // fromRawData copies nothing, so this content is valid only while the buffer of `file`
        // lives unchanged.
        return FileContent{QByteArray::fromRawData(file.constData(), file.size() - kFileCheckBytes), true};
    case FileCheck::None: return FileContent{file, false};
    case FileCheck::Damaged: break;
    }
    if (why) *why = QStringLiteral("the file's bytes do not match the check written with them");
    return std::nullopt;
}

bool StartsACheck(QByteArrayView rest) {
    return rest.size() >= qsizetype{sizeof kMark} && std::equal(std::begin(kMark), std::end(kMark), rest.data());
}

}  // namespace kaq
