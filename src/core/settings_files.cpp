#include "core/settings_files.h"

#include <QCryptographicHash>
#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

// The scans below are kept out of line: inlined into a traced caller they would be traced.

// The reader walks the file's bytes: every separator is a byte of its own in the Windows code
// page, and each item is decoded where it lies, so the file is never decoded whole.

// The first byte from `p` that is not a blank, or n. Untraced: a scan for two characters.
KAQ_UNTRACED qsizetype BlanksEnd(const char* t, qsizetype p, qsizetype n) {
    while (p < n && (t[p] == ' ' || t[p] == '\t')) ++p;
    return p;
}

// The end of the item that runs from `p`: the next comma or line end, or n. Untraced: a scan
// that only looks for three separators teaches the fuzzer nothing per character.
KAQ_UNTRACED qsizetype ItemEnd(const char* t, qsizetype p, qsizetype n) {
    while (p < n && t[p] != ',' && t[p] != '\r' && t[p] != '\n') ++p;
    return p;
}

// The next double quote from `p`, or n. Untraced for the same reason.
KAQ_UNTRACED qsizetype QuoteAt(const char* t, qsizetype p, qsizetype n) {
    while (p < n && t[p] != '"') ++p;
    return p;
}

// The first byte from `p` that starts a line's next item: blanks and line ends passed over.
// Untraced: after an item that no comma follows, a line end only ends the line, and blank lines
// hold no item, so the run is skipped whole instead of a character a turn of the reader.
KAQ_UNTRACED qsizetype LineBreaksEnd(const char* t, qsizetype p, qsizetype n) {
    while (p < n && (t[p] == '\r' || t[p] == '\n' || t[p] == ' ' || t[p] == '\t')) ++p;
    return p;
}

// What the reader decides on: the byte at `p`, or kTextEnd past the end. Untraced: the bounds
// check and the read are no decision of the reader; the caller's compares of the byte are, and
// stay traced.
constexpr char32_t kTextEnd = 0x100;
KAQ_UNTRACED char32_t CharAt(const char* t, qsizetype p, qsizetype n) {
    return p < n ? static_cast<unsigned char>(t[p]) : kTextEnd;
}

// The list emptied and sized to `room` items with no text, and cut to what was read. Untraced:
// fixed work on the list, no decision of the reader.
KAQ_UNTRACED QString* SizedItems(QStringList& items, qsizetype room) {
    items.clear();
    items.resize(room);
    return items.data();
}

KAQ_UNTRACED void CutItems(QStringList& items, qsizetype count) {
    items.resize(count);
}

// How many items the reader makes room for: one more than the file's separators, a CR LF counted
// once (its LF never ends an item nor holds one), and no more than `limit` (>= 0) asks for: the
// count stops there. The list is sized once rather than grown item by item.
KAQ_UNTRACED qsizetype MostItems(const char* t, qsizetype n, qsizetype limit) {
    const qsizetype most = limit >= 0 ? limit : n + 1;
    qsizetype items = 1;
    char before = 0;
    for (const char* end = t + n; t != end && items < most; ++t) {
        const char c = *t;
        items += c == ',' || c == '\r' || (c == '\n' && before != '\r');
        before = c;
    }
    return std::min(items, most);
}

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<int> InRange(const QString& text, int min, int max) {
    const auto value = WholeNumber(text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::optional<bool> TrueFalse(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("#TRUE#")) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("#FALSE#")) return false;
    return std::nullopt;
}

// Reads items one after another; past the end every item is missing.
class Items {
public:
    // Only the first `limit` items are read: a reader that takes no more never sees the rest.
    Items(const QByteArray& bytes, qsizetype limit) : items_(ReadItems(bytes, limit)) {}
    std::optional<QString> Next() {
        if (next_ >= items_.size()) return std::nullopt;
        return items_[next_++];
    }
    qsizetype Count() const { return items_.size(); }
    const QStringList& All() const { return items_; }

private:
    QStringList items_;
    qsizetype next_ = 0;
};

// The writers build their file in one buffer, each item appended in place.
void AppendNumber(QByteArray& out, int value) {
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, written.ptr - digits);
}

void AppendNumberLine(QByteArray& out, int value) {
    AppendNumber(out, value);
    out += "\r\n";
}

// A text in double quotes, any quote of its own dropped.
void AppendQuotedLine(QByteArray& out, const QString& text) {
    out += '"';
    if (text.contains(u'"')) {
        QString clean = text;
        clean.remove(u'"');
        platform::AppendCp1252(out, clean);
    } else {
        platform::AppendCp1252(out, text);
    }
    out += "\"\r\n";
}

// The older sound layout as the program wrote it: eleven names of wave files (one more after the
// second in some files), the volume, auto mute, the port, the COM port, replay on and the two
// replay choices. Anything else is damage, which must not be rewritten over the file.
bool IsLegacySoundLayout(const QStringList& items) {
    const qsizetype n = items.size();
    if (n != 19 && n != 20) return false;
    const qsizetype names = n - 8;
    for (qsizetype i = 0; i < names; ++i) {
        const QString name = items[i].trimmed();
        if (!name.isEmpty() && !name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) return false;
    }
    return InRange(items[names], 0, 10) && InRange(items[names + 1], 0, 1) && InRange(items[names + 4], 0, 1) &&
           TrueFalse(items[names + 5]) && TrueFalse(items[names + 6]);
}

}  // namespace

QStringList ReadItems(const QByteArray& bytes, qsizetype limit) {
    // The list is sized once to the most items the file can hold, filled through a plain
    // pointer and cut to what was read: appending item by item ran the list's checks each time.
    QStringList items;
    QString* const out = SizedItems(items, MostItems(bytes.constData(), bytes.size(), limit));
    CutItems(items, ReadItemsInto(bytes, std::span<QString>(out, items.size())));
    return items;
}

qsizetype ReadItemsInto(QByteArrayView bytes, std::span<QString> items) {
    return ItemReader(bytes, QuotedBlanks::Kept).ReadInto(bytes, items);
}

ItemReader::ItemReader(QByteArrayView file, QuotedBlanks quoted)
    // Every item's text is no longer than its bytes, and its end is paid for by the separator
    // after it, or by the one character more at the end of the file.
    : texts_(file.size() + 1),
      quoted_(quoted == QuotedBlanks::Kept ? platform::SharedTexts::Blanks::Kept
                                           : platform::SharedTexts::Blanks::Dropped) {}

qsizetype ItemReader::ReadInto(QByteArrayView bytes, std::span<QString> items) {
    // The bytes are walked through a plain pointer: every byte of the file passes here.
    const char* const t = bytes.data();
    const qsizetype n = bytes.size();
    QString* const out = items.data();
    const auto room = static_cast<qsizetype>(items.size());
    qsizetype count = 0;
    qsizetype p = 0;
    bool afterComma = false;
    while (count < room) {
        p = BlanksEnd(t, p, n);
        switch (CharAt(t, p, n)) {
        case kTextEnd:
            // "a," at the end of the text still holds an empty last item.
            return afterComma ? count + 1 : count;
        case '\r':
        case '\n':
            // "a," at the end of a line still holds an empty last item (the slot is empty).
            if (afterComma) ++count;
            afterComma = false;
            p = LineBreaksEnd(t, p, n);
            continue;
        case '"': {
            // Inside the quotes a doubled quote stands for one quote of the text: the run up to
            // and with its first quote is taken, the second passed over. Quotes with nothing
            // between them leave the item as it was.
            const qsizetype k = count++;
            ++p;
            for (;;) {
                const qsizetype quote = QuoteAt(t, p, n);
                if (quote == n) {
                    texts_.Append(QByteArrayView(t + p, n - p));
                    p = n;
                    break;
                }
                const bool doubled = CharAt(t, quote + 1, n) == '"';
                texts_.Append(QByteArrayView(t + p, (doubled ? quote + 1 : quote) - p));
                p = doubled ? quote + 2 : quote + 1;
                if (!doubled) break;
            }
            if (texts_.Building()) out[k] = texts_.Take(quoted_);
            // Anything between the closing quote and the separator is not part of the item.
            p = ItemEnd(t, p, n);
            break;
        }
        default: {
            // Its outer blanks dropped; an empty item is an empty text, not a missing one.
            const qsizetype start = p;
            p = ItemEnd(t, p, n);
            texts_.Append(QByteArrayView(t + start, p - start));
            out[count++] = texts_.Take(platform::SharedTexts::Blanks::Dropped);
            break;
        }
        }
        // An item ends at a comma, a line end or the end of the text.
        afterComma = CharAt(t, p, n) == ',';
        p = afterComma ? p + 1 : LineBreaksEnd(t, p, n);
    }
    return count;
}

const std::array<QString, kSoundSlots>& DefaultSoundFileNames() {
    static const std::array<QString, kSoundSlots> names = {
        "on_saber.wav", "buzz1.wav",   "fence.wav", "halt.wav", "cash1.wav",     "cash2.wav",
        "pop.wav",      "voltage.wav", "bell1.wav", "Blip.wav", "off_saber.wav", "ir_begin.wav"};
    return names;
}

std::optional<SoundSettingsFile> ParseSoundSettings(const QByteArray& bytes) {
    // The longest file read is a count of 100, its names and eight settings; one item more tells
    // a longer file from the older layout's 19 or 20 items as well as all of them would.
    Items items(bytes, 1 + 100 + 8 + 1);
    if (items.Count() == 0) return std::nullopt;
    SoundSettingsFile s;
    const auto count = WholeNumber(items.All().first());
    if (count) {
        // A count no writer produces (there are 12 values) makes the rest unreadable: the names
        // and the settings after them would be read from the wrong places.
        if (*count < 1 || *count > 100) return std::nullopt;
        items.Next();
        s.SoundCount = std::min(*count, kSoundSlots);
        for (int i = 0; i < *count; ++i) {
            const auto name = items.Next();
            if (i < kSoundSlots && name && !WholeNumber(*name)) s.SoundFiles[i] = *name;
        }
    } else {
        if (!IsLegacySoundLayout(items.All())) return std::nullopt;
        s.Legacy = true;
        s.SoundCount = 11;
        for (int i = 0; i <= 10; ++i) {
            s.SoundFiles[i] = items.Next().value_or(QString());
            // Files of another length carry one item more after the second name.
            if (i == 2 && items.Count() != 19) s.SoundFiles[i] = items.Next().value_or(QString());
        }
    }
    if (auto v = items.Next()) s.VolumeLevel = InRange(*v, 0, 10);
    if (auto v = items.Next()) s.AutoMute = InRange(*v, 0, 1);
    if (auto v = items.Next()) {
        s.LptPortText = v->trimmed();
        s.LptPort = ParseHexPort(s.LptPortText);
        if (!s.LptPort) s.LptPortText.clear();
    }
    if (auto v = items.Next()) s.ReplayComPort = InRange(*v, 1, 255);
    if (auto v = items.Next()) s.ReplayOn = InRange(*v, 0, 1);
    if (auto v = items.Next()) s.ReplayUseCommPort = TrueFalse(*v);
    if (auto v = items.Next()) s.ReplayUseUdp = TrueFalse(*v);
    if (auto v = items.Next()) s.ReplayUdpPort = InRange(*v, 1, 65535);
    return s;
}

QByteArray WriteSoundSettings(const SoundSettingsFile& s) {
    QByteArray out;
    out.reserve(512);
    AppendNumberLine(out, kSoundSlots);
    for (const QString& name : s.SoundFiles) AppendQuotedLine(out, name);
    AppendNumberLine(out, s.VolumeLevel.value_or(7));
    AppendNumberLine(out, s.AutoMute.value_or(0));
    AppendQuotedLine(out, s.LptPort ? QString::number(*s.LptPort, 16).toUpper() : QStringLiteral("378"));
    AppendNumberLine(out, s.ReplayComPort.value_or(1));
    AppendNumberLine(out, s.ReplayOn.value_or(0));
    AppendQuotedLine(out, s.ReplayUseCommPort.value_or(true) ? QStringLiteral("True") : QStringLiteral("False"));
    AppendQuotedLine(out, s.ReplayUseUdp.value_or(false) ? QStringLiteral("True") : QStringLiteral("False"));
    AppendNumberLine(out, s.ReplayUdpPort.value_or(50101));
    return out;
}

QStringList ParseStripNames(const QByteArray& bytes) {
    // The items are trimmed and the empty ones closed up in the list that holds them.
    QStringList names = ReadItems(bytes);
    QString* const all = names.data();
    const qsizetype count = names.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QString name = std::move(all[i]).trimmed();
        if (!name.isEmpty()) all[kept++] = std::move(name);
    }
    names.resize(kept);
    return names;
}

FtpDefaultsFile ParseFtpDefaults(const QByteArray& bytes) {
    Items items(bytes, 9);
    FtpDefaultsFile f;
    if (auto v = items.Next()) f.UseLAN = InRange(*v, 0, 1);
    if (auto v = items.Next()) f.UseFTP = InRange(*v, 0, 1);
    if (auto v = items.Next()) f.DeleteOldFile = InRange(*v, 0, 1);
    if (auto v = items.Next()) f.TightMatch = InRange(*v, 0, 1);
    auto fifth = items.Next();
    // Older files have no loose-match item: their fifth item is already the LAN folder.
    if (fifth && WholeNumber(*fifth)) {
        f.LooseMatch = InRange(*fifth, 0, 1);
        fifth = items.Next();
    }
    if (fifth) f.LocalLAN = *fifth;
    if (auto v = items.Next()) f.WebFTP = *v;
    if (auto v = items.Next()) f.FtpUser = *v;
    if (auto v = items.Next()) f.FtpPassword = *v;
    return f;
}

QByteArray WriteFtpDefaults(const FtpDefaultsFile& settings) {
    QByteArray bytes;
    bytes.reserve(256);
    for (const auto& box :
         {settings.UseLAN, settings.UseFTP, settings.DeleteOldFile, settings.TightMatch, settings.LooseMatch}) {
        bytes += '"';
        AppendNumber(bytes, box.value_or(0));
        bytes += "\"\r\n";
    }
    for (const auto* text : {&settings.LocalLAN, &settings.WebFTP, &settings.FtpUser, &settings.FtpPassword})
        AppendQuotedLine(bytes, text->value_or(QString()));
    return bytes;
}

std::array<QString, kStartUpDefaultCount> ParseStartUpDefaults(const QByteArray& bytes) {
    std::array<QString, kStartUpDefaultCount> values;
    const QStringList items = ReadItems(bytes, kStartUpDefaultCount);
    for (int i = 0; i < kStartUpDefaultCount && i < items.size(); ++i) values[i] = items[i];
    return values;
}

std::optional<std::uint16_t> ParseHexPort(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    if (!ok || value == 0 || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

QString PasswordDigest(const QString& password) {
    QByteArray utf16;
    for (QChar c : password) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    return QString::fromLatin1(QCryptographicHash::hash(utf16, QCryptographicHash::Md5).toHex().toUpper());
}

}  // namespace kaq
