/*
 * Writes the match as a list of text lines and turns it into bytes only at the end, through
 * sheets::ResultsBytes. Words pass through Text, while plain numbers go in bare. Both pointers in
 * TeamResults must be set, since they are dereferenced without a test.
 */
#include "elimination/team_results.h"

#include <QStringList>

#include "sheets/results_file.h"

namespace kaq::elimination {
namespace {

QString Text(const QString& text) {
    return sheets::CsvField(text);
}

// The records hold -1 for true; any other value, 1 included, is written as false.
QString Flag(std::int16_t value) {
    return value == -1 ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
}

// A line whose end is written as one more, empty item.
QString Open(const QStringList& items) {
    // The items 1 and 2 become "1,2,", so the reader sees a third, empty item.
    return items.join(QLatin1Char(',')) + QLatin1Char(',');
}

}  // namespace

QByteArray TeamResultsCsv(const TeamResults& match) {
    QStringList lines;
    lines << Text("Team Format:") + ',' + Text(match.BestOf9 ? "Best 5 of 9" : "Relay");
    QStringList header{Text("End of Round"), Text("Left Name"),  Text("# vs. #"),
                       Text("Right Name"),   Text("Left Score"), Text("Right Score")};
    if (match.BestOf9) header << Text("Left Wins") << Text("Right Wins");
    lines << Open(header);
    // The array has ten records, but only the nine relay bouts at 0..8 are written.
    for (int k = 0; k < 9; ++k) {
        const TeamBoutRecord& r = (*match.TeamBouts)[k];
        // A bout without both names still takes up a line, so the bouts after it keep their
        // places.
        if (r.FencerNameB.isEmpty() || r.FencerNameA.isEmpty()) {
            lines << QString();
            continue;
        }
        // The stored member numbers count from zero: FencerB 5 and FencerA 2 are printed as "6 vs.
        // 3".
        QStringList items{QString::number(r.BoutNumber),
                          Text(r.FencerNameB),
                          Text(QStringLiteral("%1 vs. %2").arg(r.FencerB + 1).arg(r.FencerA + 1)),
                          Text(r.FencerNameA),
                          QString::number(r.ScoreB),
                          QString::number(r.ScoreA)};
        if (match.BestOf9) items << Flag(r.WonB) << Flag(r.WonA);
        lines << Open(items);
    }
    lines << QString() << Text("Blackcards: ");
    // Eight records take in both reserves, at indexes 6 and 7.
    for (int n = 0; n < 8; ++n)
        if ((*match.Fencers)[n].BlackCard == -1) lines << Text((*match.Fencers)[n].DisplayName);
    lines << QString() << Text("Withdrawals: ");
    for (int n = 0; n < 8; ++n) {
        const FencerRecord& f = (*match.Fencers)[n];
        if (f.Withdrawn == -1 && !f.DisplayName.isEmpty()) lines << Text(f.DisplayName);
    }
    if (match.TeamAForfeited) lines << QString() << Text("Right Team (Team A) has forfeited the match");
    if (match.TeamBForfeited) lines << QString() << Text("Left Team (Team B) has forfeited the match");
    return sheets::ResultsBytes(lines);
}

QString TeamResultsFileName(const QString& stripName, const QDateTime& time) {
    return sheets::ResultsFileName(stripName, time, QStringLiteral("Team_Results.csv"));
}

}  // namespace kaq::elimination
