#include "platform/cp1252.h"

#include <QList>
#include <array>

#include "platform/untraced.h"

namespace kaq::platform {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of every byte.
constexpr std::array<char16_t, 256> kCharOfByte = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
    return table;
}();

char ByteFor(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

KAQ_UNTRACED QString FromCp1252(QByteArrayView bytes) {
    // Sized once and filled in place: the readers decode every text of a file through here.
    QString text(bytes.size(), Qt::Uninitialized);
    // An empty text stays the shared empty string: writing into it would allocate one.
    if (bytes.isEmpty()) return text;
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    // Through a plain pointer: the array's checked operator[] is traced when not inlined.
    const char16_t* const table = kCharOfByte.data();
    for (const char b : bytes) *to++ = table[static_cast<unsigned char>(b)];
    return text;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray bytes;
    AppendCp1252(bytes, text);
    return bytes;
}

void AppendCp1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        // A character beyond the 16-bit plane is one character with no byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            *to++ = '?';
            ++i;
            continue;
        }
        *to++ = ByteFor(unit);
    }
    out.truncate(to - out.constData());
}

}  // namespace kaq::platform
