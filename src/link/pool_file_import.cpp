/*
 * Turns the bytes of a pool XML file into a PoolFile, then into fencer records and lines of text.
 * DecodePoolFile makes one pass over the XML with a stack of open elements, collects each
 * element's text and stores it when the element ends. Bout numbers stay text until the pass is
 * over, because checking them needs the final count of fencers. ReadPoolFile puts file checks in
 * front of it. The remaining functions work on the decoded result and change nothing outside what
 * they return.
 */
#include "link/pool_file_import.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "core/state_file.h"

namespace kaq::link {
namespace {

enum class Slot { None, Fencer, Bout };

// Where an element's text goes.
QString* FileField(PoolFile& file, const QString& name) {
    if (name == QLatin1String("TournamentName")) return &file.TournamentName;
    if (name == QLatin1String("EventName")) return &file.EventName;
    if (name == QLatin1String("EventDate")) return &file.EventDate;
    if (name == QLatin1String("EventTime")) return &file.EventTime;
    if (name == QLatin1String("Strip")) return &file.Strip;
    return nullptr;
}

std::optional<QString>* IdField(PoolFile& file, const QString& name) {
    if (name == QLatin1String("TournamentID")) return &file.TournamentID;
    if (name == QLatin1String("EventID")) return &file.EventID;
    if (name == QLatin1String("PoolID")) return &file.PoolID;
    return nullptr;
}

// "Name" is taken as the club whatever element it sits in, while "ID" counts only directly under
// Fencer, so an ID nested deeper does not replace the fencer's own.
QString* FencerField(PoolFileFencer& f, const QString& name, const QString& parent) {
    if (name == QLatin1String("NumInPool")) return &f.NumInPool;
    if (name == QLatin1String("FirstName")) return &f.FirstName;
    if (name == QLatin1String("MiddleName")) return &f.MiddleName;
    if (name == QLatin1String("LastName")) return &f.LastName;
    if (name == QLatin1String("CountryCode")) return &f.CountryCode;
    if (name == QLatin1String("Name")) return &f.Club;
    if (name == QLatin1String("ID") && parent == QLatin1String("Fencer")) return &f.Id;
    return nullptr;
}

// A bout as the file spells it, kept until the whole document is read; the numbers are parsed and
// checked only then.
struct RawBout {
    QString Num1, Num2;
};

// An element whose end has not come yet. Node is its index in PoolFile::Nodes, which its children
// record as their parent; Text gathers pieces, since the reader may deliver one value in several.
struct OpenElement {
    QString Name;
    int Node = -1;
    QString Text;
    bool HasText = false;
};

// Cuts first and pads after, so the result has exactly the given width: at width 10 a club of 3
// letters gets 7 blanks and one of 12 loses its last 2.
QString Padded(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

}  // namespace

std::optional<PoolFile> DecodePoolFile(const QByteArray& bytes, QString* why) {
    PoolFile file;
    std::vector<RawBout> bouts;
    std::vector<OpenElement> open;
    // One reader serves every file read on this thread: building one costs more than reading a
    // pool file. It is cleared on the way out, so the next file starts from its initial state and
    // the reader keeps no hold on this one's bytes.
    thread_local QXmlStreamReader xml;
    // A destructor covers the error returns as well as the normal one. The error text is already
    // copied into *why by the time it runs.
    const struct ClearOnExit {
        ~ClearOnExit() { xml.clear(); }
    } clearOnExit;
    xml.addData(bytes);
    // The bytes are added once, so a document that stops halfway ends the loop as a reader error
    // and is refused below.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const int parentNode = open.empty() ? -1 : open.back().Node;
            file.Nodes.push_back({name, parentNode});
            open.push_back({name, static_cast<int>(file.Nodes.size()) - 1, {}, false});
            if (name == QLatin1String("Fencer")) {
                // The count goes on past the limit while the records stop at 16, which lets the
                // notice tell that some were left out and lets the tests further down ignore the
                // text of the surplus ones.
                if (++file.FencerElements <= kMaxPoolFencers) file.Fencers.emplace_back();
            } else if (name == QLatin1String("Bout")) {
                if (++file.BoutElements <= kMaxPoolFileBouts) bouts.emplace_back();
            }
        } else if (token == QXmlStreamReader::Characters) {
            // Blank text between elements is layout, not a value; a CDATA section always counts.
            if (open.empty() || (xml.isWhitespace() && !xml.isCDATA())) continue;
            file.Nodes.push_back({xml.text().toString(), open.back().Node});
            open.back().Text += xml.text();
            open.back().HasText = true;
        } else if (token == QXmlStreamReader::EndElement) {
            if (open.empty()) continue;
            // Copied because the pop destroys the entry; after the pop the top of the stack is the
            // parent.
            const OpenElement element = open.back();
            open.pop_back();
            // An element that is empty or holds only blanks assigns nothing, so an empty EventID
            // element leaves the identifier absent rather than set to an empty text.
            if (!element.HasText) continue;
            const QString parent = open.empty() ? QString() : open.back().Name;
            // The file's own names are tried first, at any depth, then the identifiers, the bout
            // numbers and last the fencer's fields. When a name comes twice, the later text
            // replaces the earlier.
            if (QString* field = FileField(file, element.Name)) {
                *field = element.Text;
            } else if (std::optional<QString>* id = IdField(file, element.Name)) {
                *id = element.Text;
            } else if (element.Name == QLatin1String("FencerNum1") || element.Name == QLatin1String("FencerNum2")) {
                // Without the upper bound the numbers of bout 121 would overwrite those of bout
                // 120, which is still the last entry. The lower bound keeps back() off an empty
                // vector.
                if (file.BoutElements >= 1 && file.BoutElements <= kMaxPoolFileBouts)
                    (element.Name.endsWith(QLatin1Char('1')) ? bouts.back().Num1 : bouts.back().Num2) = element.Text;
            } else if (file.FencerElements >= 1 && file.FencerElements <= kMaxPoolFencers) {
                if (QString* field = FencerField(file.Fencers.back(), element.Name, parent)) *field = element.Text;
            }
        }
    }
    // One XML error refuses the whole file, even when fencers and bouts were read before it.
    if (xml.hasError()) {
        if (why)
            *why = QStringLiteral("it is not readable XML (%1, line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return std::nullopt;
    }
    if (file.FencerElements == 0) {
        if (why) *why = QStringLiteral("it names no fencer: it is not a FencingTime pool file");
        return std::nullopt;
    }
    if (file.FencerElements > kMaxPoolFencers) file.Notices << kTooManyFencersText;
    if (file.BoutElements > kMaxPoolFileBouts)
        file.Notices << QStringLiteral("The file holds %1 bouts; only the first 120 are taken.").arg(file.BoutElements);
    // Bout numbers are positions among the fencers kept, counted from 1, so this is 16 at most and
    // a bout naming a seventeenth fencer is left out.
    const int fencers = static_cast<int>(file.Fencers.size());
    for (std::size_t b = 0; b < bouts.size(); ++b) {
        bool okRight = false, okLeft = false;
        const int right = bouts[b].Num1.trimmed().toInt(&okRight);
        const int left = bouts[b].Num2.trimmed().toInt(&okLeft);
        // In a pool of 6, "3" against "7" is out of range and "4" against "4" names one fencer
        // twice; both are dropped with a notice. Blank text fails the conversion and goes the same
        // way.
        if (!okRight || !okLeft || right < 1 || left < 1 || right > fencers || left > fencers || right == left) {
            file.Notices << QStringLiteral("Bout %1 (\"%2\" against \"%3\") does not name two fencers of this pool of %4; "
                                           "it is left out.")
                                .arg(b + 1)
                                .arg(bouts[b].Num1, bouts[b].Num2)
                                .arg(fencers);
            continue;
        }
        file.Bouts.push_back({right, left});
    }
    return file;
}

std::optional<PoolFile> ReadPoolFile(const QString& path, QString* why) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (why) *why = QStringLiteral("there is no such file");
        return std::nullopt;
    }
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory; exactly 4194304 bytes still passes.
    if (info.size() > kMaxPoolFileBytes) {
        if (why) *why = QStringLiteral("it is far too large for a pool file");
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) {
        if (why) *why = QStringLiteral("it cannot be read");
        return std::nullopt;
    }
    return DecodePoolFile(*bytes, why);
}

std::vector<FencerRecord> PoolFileCompetitors(const PoolFile& file, const FencerTable& current,
                                              const competition::NameOptions& names,
                                              const competition::LookupLists& lookups) {
    std::vector<FencerRecord> out;
    // Bounded by the current table too, as each record starts from the slot at the same index.
    for (std::size_t i = 0; i < file.Fencers.size() && i < current.size(); ++i) {
        const PoolFileFencer& in = file.Fencers[i];
        FencerRecord f = current[i];
        EmptyFencerSlot(f);
        f.FirstName = in.FirstName;
        f.MiddleName = in.MiddleName;
        f.LastName = in.LastName;
        // The short form is initial, dot and last name: "Anna" and "Berg" give "A.Berg".
        f.DisplayName = in.FirstName.left(1) + QLatin1Char('.') + in.LastName;
        if (names.FullNames) {
            f.DisplayName = names.ReverseNames ? in.LastName + QLatin1Char(' ') + in.FirstName
                                               : in.FirstName + QLatin1Char(' ') + in.LastName;
            // Only the full form is cut: "Alexandra Montgomery" becomes "Alexandra Mont".
            f.DisplayName.truncate(14);
        }
        f.CountryCode = in.CountryCode;
        f.ClubAbbrev = in.Club;
        f.FTFencerID = in.Id;
        f.Withdrawn = 0;
        f.BlackCard = 0;
        // There is no break, so the last row with the code decides the flag.
        for (std::size_t c = 1; c < lookups.Countries.size(); ++c) {
            if (lookups.Countries[c].CountryCode == f.CountryCode) f.FlagName = lookups.Countries[c].FlagName;
        }
        for (std::size_t c = 1; c < lookups.Clubs.size(); ++c) {
            // Only the club's full name comes from the list; the abbreviation keeps the file's
            // spelling. Here too the last match wins.
            if (lookups.Clubs[c].ClubAbbrev.compare(f.ClubAbbrev, Qt::CaseInsensitive) == 0)
                f.ClubName = lookups.Clubs[c].ClubName;
        }
        out.push_back(f);
    }
    return out;
}

// The country starts after 40 characters, however long the name and club are.
QString PoolFileSummaryLine(const PoolFileFencer& f) {
    const QString name =
        f.NumInPool + QLatin1Char(' ') + f.LastName + QStringLiteral(", ") + f.FirstName + QLatin1Char(' ') + f.MiddleName.left(1);
    return Padded(name, 30) + Padded(f.Club, 10) + f.CountryCode;
}

// Built from the checked bouts, so those left out take no line; fencers 3 and 1 give "3 - 1".
QStringList PoolFileOrderLines(const PoolFile& file) {
    QStringList lines;
    for (const pool::BoutPair& b : file.Bouts) lines << QStringLiteral("%1 - %2").arg(b.Right).arg(b.Left);
    return lines;
}

}  // namespace kaq::link
