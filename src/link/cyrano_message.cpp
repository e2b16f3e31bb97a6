#include "link/cyrano_message.h"

#include "platform/cp1252.h"

namespace kaq::link {
namespace {

template <std::size_t N>
void AppendPart(QString& text, const std::array<QString, N>& fields) {
    for (const QString& f : fields) {
        text += CleanField(f);
        text += QLatin1Char('|');
    }
    text += QLatin1String("%|");
}

template <std::size_t N>
void ReadSection(const QString& section, std::array<QString, N>& fields) {
    QString gathered;
    std::size_t counter = 0;
    for (const QChar c : section) {
        if (c != QLatin1Char('|')) {
            gathered += c;
            continue;
        }
        if (counter >= 1 && counter <= N) fields[counter - 1] = gathered;
        gathered.clear();
        ++counter;
    }
}

}  // namespace

QString CleanField(const QString& text) {
    QString clean = text;
    for (QChar& c : clean)
        if (c == QLatin1Char('|') || c == QLatin1Char('%')) c = QLatin1Char(' ');
    return clean;
}

QString SerializeCyranoMessage(CyranoRecord& rec, char kind) {
    QString text = QStringLiteral("|");
    AppendPart(text, rec.Header);
    if (kind == 'F' || kind == 'E') {
        AppendPart(text, rec.RightFencer);
        AppendPart(text, rec.LeftFencer);
    }
    if (kind == 'E') Field(rec, H::State) = QStringLiteral("E");
    return text;
}

CyranoRecord ParseCyranoMessage(const QString& headerText, const QString& rightText, const QString& leftText) {
    CyranoRecord r;
    ReadSection(headerText, r.Header);
    ReadSection(rightText, r.RightFencer);
    ReadSection(leftText, r.LeftFencer);
    return r;
}

Accepted AcceptDatagram(const QByteArray& datagram) {
    Accepted a;
    a.Text = platform::FromCp1252(datagram);
    if (a.Text.mid(1, 4) != QLatin1String("EFP1")) {
        a.Why = Refusal::NotEfp1;
        return a;
    }
    const QStringList parts = a.Text.split(QLatin1Char('%'));
    if (parts.size() < 2) {
        a.Why = Refusal::NoSections;
        return a;
    }
    // Header, right and left: the text after the third "%" is not read.
    for (int i = 0; i < std::min<int>(3, parts.size()); ++i) {
        if (parts[i].size() > kMaxSectionChars) {
            a.Why = Refusal::TooLong;
            return a;
        }
    }
    a.Record = ParseCyranoMessage(parts[0], parts.value(1), parts.value(2));
    return a;
}

}  // namespace kaq::link
