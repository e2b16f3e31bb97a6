#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

#include "core/status_record.h"

// The results file of a finished team match: comma-separated text in Windows-1252 with CR LF,
// the format, one line per relay bout (team B in the "Left" columns, team A in the "Right"), the
// black-carded and withdrawn fencers, and the forfeits.
namespace kaq::elimination {

struct TeamResults {
    const std::array<TeamBoutRecord, 10>* TeamBouts = nullptr;
    const FencerTable* Fencers = nullptr;
    bool BestOf9 = false;  // best 5 of 9, also when all nine are fenced
    bool TeamAForfeited = false;
    bool TeamBForfeited = false;
};

QByteArray TeamResultsCsv(const TeamResults& match);

// "Strip_" + strip + "_" + "YYYY-MM-DD_HH-MM" + "_Team_Results.csv".
QString TeamResultsFileName(const QString& stripName, const QDateTime& time);

}  // namespace kaq::elimination
