#include "link/cyrano_message.h"

#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq::link {
namespace {

// The characters WritePart writes for a part: every field, its "|", and the closing "%|".
template <std::size_t N>
qsizetype PartSize(const std::array<QString, N>& fields) {
    qsizetype size = N + 2;
    for (const QString& f : fields) size += f.size();
    return size;
}

// Writes a part at `out` and returns where it ends. A sent field never holds the separators:
// "|" and "%" become a blank. Untraced: a character map, the same for every text, that the
// fuzzer learns nothing from.
template <std::size_t N>
KAQ_UNTRACED char16_t* WritePart(char16_t* out, const std::array<QString, N>& fields) {
    for (const QString& f : fields) {
        const QStringView field(f);
        for (const char16_t *c = field.utf16(), *end = c + field.size(); c != end; ++c)
            *out++ = *c == u'|' || *c == u'%' ? u' ' : *c;
        *out++ = u'|';
    }
    *out++ = u'%';
    *out++ = u'|';
    return out;
}

// Each field is cut from between its two "|" in one piece.
template <std::size_t N>
void ReadSection(QStringView section, std::array<QString, N>& fields) {
    qsizetype bar = section.indexOf(QLatin1Char('|'));
    for (std::size_t i = 0; i < N && bar >= 0; ++i) {
        const qsizetype next = section.indexOf(QLatin1Char('|'), bar + 1);
        if (next < 0) return;
        // An empty field reads as no text at all, as a field never filled.
        fields[i] = next > bar + 1 ? section.sliced(bar + 1, next - bar - 1).toString() : QString();
        bar = next;
    }
}

void ReadSections(CyranoRecord& r, QStringView headerText, QStringView rightText, QStringView leftText) {
    ReadSection(headerText, r.Header);
    ReadSection(rightText, r.RightFencer);
    ReadSection(leftText, r.LeftFencer);
}

}  // namespace

QString SerializeCyranoMessage(CyranoRecord& rec, char kind) {
    const bool fencers = kind == 'F' || kind == 'E';
    // Made at its length at once and written in place.
    QString text(1 + PartSize(rec.Header) + (fencers ? PartSize(rec.RightFencer) + PartSize(rec.LeftFencer) : 0),
                 Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    *out++ = u'|';
    out = WritePart(out, rec.Header);
    if (fencers) {
        out = WritePart(out, rec.RightFencer);
        WritePart(out, rec.LeftFencer);
    }
    if (kind == 'E') Field(rec, H::State) = QStringLiteral("E");
    return text;
}

CyranoRecord ParseCyranoMessage(QStringView headerText, QStringView rightText, QStringView leftText) {
    CyranoRecord r;
    ReadSections(r, headerText, rightText, leftText);
    return r;
}

Accepted AcceptDatagram(const QByteArray& datagram) {
    Accepted a;
    // Windows-1252 is one character a byte and the marks looked for are ASCII: the datagram is
    // judged on its bytes, and only the parts read of one taken are decoded.
    const QByteArrayView bytes(datagram);
    if (bytes.size() < 5 || bytes.sliced(1, 4) != "EFP1") {
        a.Why = Refusal::NotEfp1;
        return a;
    }
    // Header, right and left, where they stand: the text after the third "%" is not read.
    std::array<qsizetype, 3> from{}, size{};
    qsizetype count = 0;
    for (qsizetype at = 0; count < 3;) {
        const qsizetype cut = bytes.indexOf('%', at);
        from[count] = at;
        size[count++] = (cut < 0 ? bytes.size() : cut) - at;
        if (cut < 0) break;
        at = cut + 1;
    }
    if (count < 2) {
        a.Why = Refusal::NoSections;
        return a;
    }
    for (const qsizetype chars : size) {
        if (chars > kMaxSectionChars) {
            a.Why = Refusal::TooLong;
            return a;
        }
    }
    const QString text = platform::FromCp1252(bytes.first(from[count - 1] + size[count - 1]));
    ReadSections(a.Record.emplace(), text.sliced(from[0], size[0]), text.sliced(from[1], size[1]),
                 text.sliced(from[2], size[2]));
    return a;
}

}  // namespace kaq::link
