#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

#include "core/status_record.h"

// The results file of a finished pool: comma-separated text, or the XML the tournament software
// reads back when it sent the fencers. Windows-1252, CR LF.
namespace kaq::pool {

struct PoolResults {
    const std::array<PoolBoutRecord, 121>* BoutResults = nullptr;
    const FencerTable* Fencers = nullptr;
    int PoolSize = 0;
    int PoolBoutTotal = 0;
    // The tournament software's identifiers (XML only).
    QString TournamentId, EventId, PoolId;
};

QByteArray PoolResultsCsv(const PoolResults& pool);
QByteArray PoolResultsXml(const PoolResults& pool);

// "Strip_" + strip + "_" + "YYYY-MM-DD_HH-MM" + "_Pool_Results" + ".pfte" or ".csv".
QString PoolResultsFileName(const QString& stripName, const QDateTime& time, bool fencingTime);

}  // namespace kaq::pool
