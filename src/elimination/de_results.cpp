/*
 * Builds the results text of a finished DE and its file name. DeResultsCsv puts together one Block
 * for each table fenced, then the black cards and the withdrawals, and encodes the whole text once
 * at the end. Each row passes through Line, which does the quoting and the line ends.
 */
#include "elimination/de_results.h"

#include <QStringList>

#include "elimination/de_bracket.h"
#include "platform/cp1252.h"
#include "sheets/results_file.h"

namespace kaq::elimination {
namespace {

// A line of quoted fields; an open line ends with a comma before its CR LF.
QString Line(const QStringList& fields, bool open = false) {
    QStringList quoted;
    for (const QString& field : fields) quoted << sheets::CsvField(field);
    return quoted.join(QLatin1Char(',')) + (open ? QStringLiteral(",") : QString()) + QStringLiteral("\r\n");
}

// Fencer numbers count from 1. A number outside 1 to 16 gives an empty name, which Block takes as
// a bout without two fencers.
QString NameOf(const FencerTable& fencers, int number) {
    return number >= 1 && number <= 16 ? fencers[number - 1].DisplayName : QString();
}

// `match` runs from 0 to 2, and each match's fields lie three after those of the one before. Level
// scores get a "p" on the winner's side: 4 to 4 won by the left fencer reads "4p-4".
QString MatchText(const DEBoutRecord& r, int match) {
    const int l = Get(r, static_cast<DeField>(Match1Left + 3 * match));
    const int rt = Get(r, static_cast<DeField>(Match1Right + 3 * match));
    const int winner = Get(r, static_cast<DeField>(Match1Winner + 3 * match));
    QString left = QString::number(l);
    QString right = QString::number(rt);
    if (l == rt) (winner == Get(r, LeftFencer) ? left : right) += QLatin1Char('p');
    return left + QLatin1Char('-') + right;
}

QString Block(const DeResults& results, const QString& table, const DEBoutRecord* bouts, int count) {
    const bool bestOf3 = results.Type == BoutType::DeBestOf3;
    QString text = Line({QStringLiteral("DE Format:"), DeFormatName(results.Type) + QStringLiteral(", ") + table});
    QStringList header{"Bout Number", "Left", "Right", "Left Score", "Right Score", "Left Win/Lose", "Right Win/Lose"};
    if (bestOf3)
        header << "Bout 1"
               << "Bout 2"
               << "Bout 3";
    // An open line keeps header and rows equally wide: eight columns with the last one empty, or
    // ten for best of 3.
    text += Line(header, !bestOf3);
    for (int b = 1; b <= count; ++b) {
        const DEBoutRecord& r = bouts[b];
        const QString left = NameOf(*results.Fencers, Get(r, LeftFencer));
        const QString right = NameOf(*results.Fencers, Get(r, RightFencer));
        if (left.isEmpty() || right.isEmpty()) continue;
        QStringList fields{QString::number(Get(r, BoutNumber)),
                           left,
                           right,
                           QString::number(Get(r, LeftScore)),
                           QString::number(Get(r, RightScore)),
                           Get(r, LeftWon) != 0 ? QStringLiteral("Win") : QStringLiteral("Lose"),
                           Get(r, RightWon) != 0 ? QStringLiteral("Win") : QStringLiteral("Lose")};
        bool open = !bestOf3;
        if (bestOf3) {
            fields << MatchText(r, 0) << MatchText(r, 1);
            // No winner is recorded for a third match, so the trailing comma stands in for its
            // column.
            if (Get(r, Match3Winner) == -1)
                open = true;
            else
                fields << MatchText(r, 2);
        }
        text += Line(fields, open);
    }
    return text;
}

}  // namespace

// Three periods is also the answer for a type not listed here.
QString DeFormatName(BoutType type) {
    switch (type) {
    case BoutType::DeTwoPeriods: return QStringLiteral("2 Periods");
    case BoutType::DeYouth10: return QStringLiteral("Y10 2 Periods");
    case BoutType::DeBestOf3: return QStringLiteral("Best 2 of 3");
    default: return QStringLiteral("3 Periods");
    }
}

// Both pointers in `results` must be set, as they are followed without a check. The table of 16
// has 8 bouts here and the table of 8 has 7; flags in the fencer records are -1 when set.
QByteArray DeResultsCsv(const DeResults& results) {
    const DEData& de = *results.DE;
    const FencerTable& fencers = *results.Fencers;
    QString text;
    if (results.DEFencerCount > 8)
        text += Block(results, QStringLiteral("Table of 16"), de.DE16Bouts.data(), 8) + QStringLiteral("\r\n");
    text += Block(results, QStringLiteral("Finals"), de.DE8Bouts.data(), 7) + QStringLiteral("\r\n");
    text += Line({QStringLiteral("Blackcards: ")});
    for (const FencerRecord& f : fencers)
        if (f.BlackCard == -1) text += Line({f.DisplayName});
    text += QStringLiteral("\r\n") + Line({QStringLiteral("Withdrawals: ")});
    for (const FencerRecord& f : fencers)
        if (f.Withdrawn == -1 && !f.DisplayName.isEmpty()) text += Line({f.DisplayName});
    return platform::ToCp1252(text);
}

QString DeResultsFileName(const QString& stripName, const QDateTime& time) {
    return sheets::ResultsFileName(stripName, time, QStringLiteral("DE_Results.csv"));
}

}  // namespace kaq::elimination
