/*
 * Writes a pool's results in two forms: CSV with names, and XML with the tournament software's
 * ids. Both walk the result rows and then the fencers, gather lines of text and have ResultsBytes
 * turn them into bytes. They leave out different bouts: the CSV drops rows lacking a fencer
 * number, while the XML also drops the bouts of withdrawn fencers.
 */
#include "pool/pool_results.h"

#include <QStringList>

#include "sheets/results_file.h"

namespace kaq::pool {
namespace {

using sheets::CsvField;

const QString kNamespace = QStringLiteral("urn:kaq:PDAToFencingTime");

// Replaces the characters XML reserves. It reads the source one character at a time and writes to
// a separate string, so the ampersand of a replacement is not itself replaced.
QString XmlText(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += ch;
        }
    }
    return out;
}

const FencerRecord* FencerOf(const PoolResults& pool, int number) {
    // Numbers count from 1 and the table from 0: 16 reads entry 15, while 0 and 17 give null,
    // which callers must expect.
    return number >= 1 && number <= 16 ? &(*pool.Fencers)[number - 1] : nullptr;
}

QString NameOf(const PoolResults& pool, int number) {
    const FencerRecord* f = FencerOf(pool, number);
    // A number outside the table gives an empty name, so the CSV row is still written.
    return f ? f->DisplayName : QString();
}

QString WinLose(std::int16_t won) {
    // Any value but 0 is a win; the recorded flag is -1, not 1.
    return won ? QStringLiteral("Win") : QStringLiteral("Lose");
}

QString TrueFalse(std::int16_t won) {
    return won ? QStringLiteral("True") : QStringLiteral("False");
}

int BoutTotal(const PoolResults& pool) {
    // Keeps the loops over the result rows within bounds whatever total was passed in: 130 becomes
    // 120 and a negative one 0.
    return std::clamp(pool.PoolBoutTotal, 0, 120);
}

int PoolSize(const PoolResults& pool) {
    return std::clamp(pool.PoolSize, 0, 16);
}

}  // namespace

QByteArray PoolResultsCsv(const PoolResults& pool) {
    QStringList lines;
    QStringList header;
    for (const char* title :
         {"Bout ID", "# vs. #", "Left", "Right", "Left Score", "Right Score", "Left Win/Lose", " Right Win/Lose"})
        header << CsvField(QLatin1String(title));
    lines << header.join(QLatin1Char(','));
    for (int k = 1; k <= BoutTotal(pool); ++k) {
        const PoolBoutRecord& b = (*pool.BoutResults)[k];
        if (b.LeftFencer <= 0 || b.RightFencer <= 0) continue;
        const QStringList fields{
            QString::number(b.BoutNumber),
            QString::number(b.RightFencer) + QStringLiteral(" vs. ") + QString::number(b.LeftFencer),
            NameOf(pool, b.LeftFencer),
            NameOf(pool, b.RightFencer),
            QString::number(b.LeftScore),
            QString::number(b.RightScore),
            WinLose(b.LeftWon),
            WinLose(b.RightWon)};
        QStringList quoted;
        // Fields are treated one by one before joining, so the separating commas are not taken for
        // text.
        for (const QString& field : fields) quoted << CsvField(field);
        lines << quoted.join(QLatin1Char(','));
    }
    lines << QString() << CsvField(QStringLiteral("Withdrawals: "));
    for (int n = 1; n <= PoolSize(pool); ++n) {
        // Never null here, because PoolSize keeps n between 1 and 16.
        const FencerRecord& f = *FencerOf(pool, n);
        // A fencer with a black card is left out here even if also withdrawn, and appears in the
        // next list instead.
        if (f.Withdrawn == -1 && f.BlackCard == 0 && !f.DisplayName.isEmpty()) lines << CsvField(f.DisplayName);
    }
    lines << QString() << CsvField(QStringLiteral("Blackcards: "));
    for (int n = 1; n <= PoolSize(pool); ++n) {
        const FencerRecord& f = *FencerOf(pool, n);
        if (f.BlackCard == -1 && !f.DisplayName.isEmpty()) lines << CsvField(f.DisplayName);
    }
    return sheets::ResultsBytes(lines);
}

QByteArray PoolResultsXml(const PoolResults& pool) {
    const auto indent = [](int blanks, const QString& text) { return QString(blanks, QLatin1Char(' ')) + text; };
    // Only the value is escaped; tags go in as they are and must be plain names.
    const auto element = [&](int blanks, const QString& tag, const QString& value) {
        return indent(blanks, QLatin1Char('<') + tag + QLatin1Char('>') + XmlText(value) + QStringLiteral("</") + tag +
                                  QLatin1Char('>'));
    };
    QStringList bouts;
    // Counted apart because each bout adds twelve lines: three bouts make 36 entries in the list
    // but a count of 3. The two fencer lists below hold one line each, so their size serves.
    int boutCount = 0;
    for (int k = 1; k <= BoutTotal(pool); ++k) {
        const PoolBoutRecord& b = (*pool.BoutResults)[k];
        const FencerRecord* right = FencerOf(pool, b.RightFencer);
        const FencerRecord* left = FencerOf(pool, b.LeftFencer);
        // The null checks must come first. A withdrawal removes all of that fencer's bouts,
        // including those already fenced.
        if (!right || !left || right->Withdrawn != 0 || left->Withdrawn != 0) continue;
        ++boutCount;
        // The right fencer is always number 1 and the left number 2, for the ids and the scores
        // alike.
        bouts << indent(6, QStringLiteral("<Bout>")) << element(8, QStringLiteral("FencerID1"), right->FTFencerID)
              << element(8, QStringLiteral("FencerID2"), left->FTFencerID) << indent(8, QStringLiteral("<Score1>"))
              << element(10, QStringLiteral("Score"), QString::number(b.RightScore))
              << element(10, QStringLiteral("Victory"), TrueFalse(b.RightWon)) << indent(8, QStringLiteral("</Score1>"))
              << indent(8, QStringLiteral("<Score2>"))
              << element(10, QStringLiteral("Score"), QString::number(b.LeftScore))
              << element(10, QStringLiteral("Victory"), TrueFalse(b.LeftWon)) << indent(8, QStringLiteral("</Score2>"))
              << indent(6, QStringLiteral("</Bout>"));
    }
    QStringList withdrawals;
    QStringList blackCards;
    for (int n = 1; n <= PoolSize(pool); ++n) {
        const FencerRecord& f = *FencerOf(pool, n);
        // The id is all that this list carries, so a withdrawn fencer without one is left out.
        if (!f.FTFencerID.isEmpty() && f.Withdrawn == -1 && f.BlackCard == 0)
            withdrawals << element(6, QStringLiteral("FencerID"), f.FTFencerID);
        if (f.BlackCard == -1) blackCards << element(6, QStringLiteral("FencerID"), f.FTFencerID);
    }
    const auto count = [](const QString& tag, qsizetype n) {
        return QStringLiteral("<%1 count=\"%2\">").arg(tag).arg(n);
    };
    QStringList lines;
    // Put together last, because the opening tags carry counts known only after the loops. The
    // encoding named here has to agree with the bytes ResultsBytes produces.
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
          << QStringLiteral("<PDAToFencingTime version=\"1.0\" xmlns=\"") + kNamespace + QStringLiteral("\"> ")
          << element(2, QStringLiteral("TournamentID"), pool.TournamentId)
          << element(2, QStringLiteral("EventID"), pool.EventId) << indent(2, QStringLiteral("<Pool>"))
          << element(4, QStringLiteral("PoolID"), pool.PoolId)
          << indent(4, count(QStringLiteral("BoutResults"), boutCount)) << bouts
          << indent(4, QStringLiteral("</BoutResults>"))
          << indent(4, count(QStringLiteral("Withdrawals"), withdrawals.size())) << withdrawals
          << indent(4, QStringLiteral("</Withdrawals>"))
          << indent(4, count(QStringLiteral("BlackCards"), blackCards.size())) << blackCards
          << indent(4, QStringLiteral("</BlackCards>")) << indent(2, QStringLiteral("</Pool>"))
          << QStringLiteral("</PDAToFencingTime>");
    return sheets::ResultsBytes(lines);
}

QString PoolResultsFileName(const QString& stripName, const QDateTime& time, bool fencingTime) {
    // The flag only picks the name's ending, so the caller must pair it with the matching writer.
    return sheets::ResultsFileName(
        stripName, time, fencingTime ? QStringLiteral("Pool_Results.pfte") : QStringLiteral("Pool_Results.csv"));
}

}  // namespace kaq::pool
