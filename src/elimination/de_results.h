#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/status_record.h"
#include "core/vocabulary.h"

// The results file of a finished DE: comma-separated text for people and spreadsheets, every
// field quoted (inner quotes doubled), Windows-1252, CR LF. A table of 16 that came first has its
// own block before the table of 8's "Finals".
namespace kaq::elimination {

struct DeResults {
    const DEData* DE = nullptr;
    const FencerTable* Fencers = nullptr;
    int DEFencerCount = 0;  // above 8: a table of 16 came first
    BoutType Type = BoutType::DeThreePeriods;
};

QByteArray DeResultsCsv(const DeResults& results);

// "3 Periods", "2 Periods", "Y10 2 Periods" or "Best 2 of 3".
QString DeFormatName(BoutType type);
// "Strip_" + strip + "_" + "YYYY-MM-DD_HH-MM" + "_DE_Results.csv".
QString DeResultsFileName(const QString& stripName, const QDateTime& time);

}  // namespace kaq::elimination
