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

// "YYYY-MM-DD_HH-MM" of a local time.
QString FileStamp(const QDateTime& time);
// `text` with every character a file name cannot hold turned into "_".
QString FileNameSafe(const QString& text);
// "Strip_" + strip + "_" + stamp + "_Pool_Results" + ".pfte" or ".csv". Characters a file name
// cannot hold become "_".
QString PoolResultsFileName(const QString& stripName, const QDateTime& time, bool fencingTime);
// `name` when no file of the folder has it, else the name with "_2", "_3", ... before its
// extension: nothing written earlier is ever replaced. Empty when every such name is taken.
QString UnusedFileName(const QString& folder, const QString& name);

}  // namespace kaq::pool
