#pragma once
#include <QString>
#include <cstdint>

namespace kaq {

// The fields of the saved status that a factory reset puts on the board (left and right
// un-flipped): an empty single bout of one period with foil on strip "# 1". The owner of the
// status record copies them into it, leaving every other field as it is, and shows it.
struct FactoryStatus {
    int PeriodCount = 1;
    int CurrentPeriod = 1;
    bool BoutOver = false;
    bool PriorityMinute = false;
    QString ScoreLeftText = QStringLiteral("0");
    QString ScoreRightText = QStringLiteral("0");
    int CardLeft = 0;
    int CardRight = 0;
    bool PriorityRight = false;
    bool PriorityLeft = false;
    std::int64_t TimeLeftMs = 0;          // the live clock's
    std::int64_t TimeLeftAtStartMs = 0;   // the live clock's
    int Weapon = 0;                       // foil
    int Marker = 0;
    int BestOf3Match = 1;
    QString StripName = QStringLiteral("# 1");
    int FencerCount = 0;
    int DEFencerCount = 0;
    int CompetitionMode = 0;
    int BoutType = 1;
    int CurrentPoolBout = 0;
    int PoolBoutsToGo = 0;
    QString TournamentID;
    QString AssignmentEventIDText;
    QString PoolID;
    QString FencerListSource;
    int BoutListIndex = 0;
    int SkippedListIndex = 0;
    int DE8BoutNumber = 0;
    int DEBoutCount = 0;
    bool BestOf3Decided = false;
    int TeamBScore = 0;
    int TeamAScore = 0;
    bool TeamBSubstituted = false;
    bool TeamASubstituted = false;
    int BestOf3WinsLeft = 0;
    int BestOf3WinsRight = 0;
};

}  // namespace kaq
