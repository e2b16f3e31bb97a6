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

// The most characters one allocation of shared texts holds unless a single text needs more: a
// long file is taken in parts, so a text kept from it keeps no more than this alive.
constexpr qsizetype kMostSharedUnits = 32768;

SharedTexts::SharedTexts(qsizetype units) : units_(std::clamp<qsizetype>(units, 0, kMostSharedUnits)) {}

void SharedTexts::Append(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    // Nothing to add allocates nothing.
    if (n == 0) return;
    // One character more for the null that ends the text.
    if (end_ - cursor_ <= n) MakeRoom(n);
    Decode(bytes, cursor_);
    cursor_ += n;
}

// A new allocation for `units` more characters, the text being built moved into it. The texts
// taken keep the old one alive as long as they need it.
void SharedTexts::MakeRoom(qsizetype units) {
    const qsizetype built = cursor_ - begin_;
    const qsizetype size = std::max(units_, built + units + 1);
    QString room(size, Qt::Uninitialized);
    char16_t* const to = reinterpret_cast<char16_t*>(room.data());
    std::copy_n(begin_, built, to);
    room_ = std::move(room);
    begin_ = to;
    cursor_ = to + built;
    end_ = to + size;
}

namespace {

// The ends of a text without the characters of the page that QString::trimmed drops: tab to
// carriage return, space and no-break space. Untraced: the same scan Qt's trimming made.
KAQ_UNTRACED void DropBlanks(const char16_t*& from, const char16_t*& to) {
    while (from != to && (*from == u' ' || *from == 0xA0 || (*from >= u'\t' && *from <= u'\r'))) ++from;
    while (to != from && (to[-1] == u' ' || to[-1] == 0xA0 || (to[-1] >= u'\t' && to[-1] <= u'\r'))) --to;
}

}  // namespace

QString SharedTexts::Take(Blanks blanks) {
    const char16_t* from = begin_;
    const char16_t* to = cursor_;
    if (blanks == Blanks::Dropped) DropBlanks(from, to);
    if (from == to) {
        cursor_ = begin_;
        return QStringLiteral("");
    }
    // Ended like every string, and the next text starts after the end.
    begin_ = cursor_ = const_cast<char16_t*>(to) + 1;
    *const_cast<char16_t*>(to) = u'\0';
    // The text is a part of the allocation, and one more user of it.
    auto* const room = room_.data_ptr().d_ptr();
    room->ref();
    return QString(QString::DataPointer(room, const_cast<char16_t*>(from), to - from));
}

}  // namespace kaq::platform
