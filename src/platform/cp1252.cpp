#include "platform/cp1252.h"

#include <QList>
#include <algorithm>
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

// A fixed table scan: the fuzzer learns nothing from its compares.
KAQ_UNTRACED char ByteFor(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// Copies the leading units that are their own byte (ASCII and the Latin-1 upper half: most
// texts whole) and says how many; the rest goes through the traced loop, character by character.
// Not inlined, or it would be traced with its caller.
KAQ_UNTRACED qsizetype CopyOwnBytes(const char16_t* from, qsizetype n, char* to) {
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t unit = from[i];
        if (unit >= 0x80 && (unit < 0xA0 || unit > 0xFF)) break;
        to[i] = static_cast<char>(unit);
    }
    return i;
}

// Every byte's character written from `to` on. Raw pointers throughout: the array's and the
// view's accessors are functions of their own that the fuzzer would still trace, once per byte.
KAQ_UNTRACED void Decode(QByteArrayView bytes, char16_t* to) {
    const char16_t* table = kCharOfByte.data();
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    for (const auto* end = from + bytes.size(); from != end; ++from) *to++ = table[*from];
}

}  // namespace

KAQ_UNTRACED QString FromCp1252(QByteArrayView bytes) {
    // Sized once and filled in place: the readers decode every text of a file through here.
    QString text(bytes.size(), Qt::Uninitialized);
    // An empty text stays the shared empty string: writing into it would allocate one.
    if (bytes.isEmpty()) return text;
    Decode(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

KAQ_UNTRACED void AppendFromCp1252(QString& text, QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    // Made whole at its new size rather than grown: a grown string is allocated deep in Qt,
    // where the address checker's record of each allocation's callers costs several times more.
    QString joined(text.size() + bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(joined.data());
    std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(), to);
    Decode(bytes, to + text.size());
    text = std::move(joined);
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
    // Raw units: the view's accessor is a function of its own that the fuzzer would trace.
    const char16_t* units = text.utf16();
    const qsizetype direct = CopyOwnBytes(units, n, to);
    to += direct;
    for (qsizetype i = direct; i < n; ++i) {
        const char16_t unit = units[i];
        // A character beyond the 16-bit plane is one character with no byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            *to++ = '?';
            ++i;
            continue;
        }
        *to++ = ByteFor(unit);
    }
    out.truncate(to - out.constData());
}

}  // namespace kaq::platform
