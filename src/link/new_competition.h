#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/settings_windows.h"
#include "core/status_record.h"
#include "core/vocabulary.h"
#include "link/link_state.h"
#include "pool/bout_order.h"

// A competition as an import describes it, whole, before anything on the strip changes: the
// imports are functions from what the tournament software sent to one of these, and one last
// step (apply_competition.h) puts it in place.
namespace kaq::link {

// What taking the import in does to the competition on the strip.
enum class ImportEffect {
    Replace,    // the competition is replaced by this one
    ClearOnly,  // nothing is left to fence: the competition is cleared and the link waits
    TeamMode,   // only the competition mode becomes team
    Nothing,    // the competition stays (a bout already complete, say); only notices show
};

// The assignment's values as the link keeps them, each as text.
struct AssignmentText {
    QString EventID, Phase, PoolTableau, Match, Round, RefereeID, RefereeName, RefereeNation;
};

// The one DE bout of an import: bout 7 of the table of 8, the final.
struct DEBoutResult {
    std::optional<int> RightScore, LeftScore;
    bool RightWon = false, LeftWon = false;
};

struct NewCompetition {
    ImportEffect Effect = ImportEffect::Nothing;
    CompetitionMode Mode = CompetitionMode::SingleBout;
    int FencerCount = 0;
    FencerTable Fencers{};
    // The tournament software's id of fencer n at entry n; entry 0 unused.
    std::array<QString, 17> ImportFencerIds{};

    // A pool: the order (decided rows -1/-1), the results, the order lines of the bouts to fence.
    pool::OrderTable Order{};
    std::array<PoolBoutRecord, 121> BoutResults{};
    QStringList OrderLines;
    int PoolBoutTotal = 0;
    int PoolBoutsDone = 0;
    // The competition on the strip is cleared first; a relay bout of a team match already
    // running adds to it instead.
    bool ClearFirst = true;

    // A DE bout between fencers 1 (right) and 2 (left) in the table of 8.
    std::optional<DeFormat> DEFormat;
    DEBoutResult DEBout;

    // A team match: the relay bout on the strip, the relays already fenced and the relay order
    // (TeamData), which side team A fences on, and the two members to show (right, left).
    int TeamBout = 0;
    TeamData Team;
    std::optional<bool> TeamSidesSwapped;
    std::optional<int> TeamAScore, TeamBScore;
    std::optional<std::array<int, 2>> ShowPair;  // right member, left member

    // The bout on the board.
    std::optional<Weapon> BoutWeapon;
    QString Strip;                // empty: the strip stays
    std::optional<int> Priority;  // 1 right, -1 left, 0 none
    std::optional<std::int64_t> PClockMarkMs;
    std::optional<int> ScoreRight, ScoreLeft;

    // The link's side.
    std::optional<std::vector<CyranoRecord>> CyranoMatches;
    std::optional<CyranoRecord> CyranoMatch;
    std::optional<AssignmentText> Assignment;
    QString FTDEBout;
    QString StartTime;
    QString RefereeText;                   // "Name (NAT)" as the sheets show it
    QString SheetTableau;                  // the pool or tableau the sheet shows beside them
    QString AssignedText;                  // the configuration screen's assignment caption
    std::optional<LinkState> CyranoState;  // none: unchanged
    bool AssignedBoutComplete = false;
    bool AssignmentReady = false;

    // Shown to the operator: what was left out, and a toast.
    QStringList Notices;
    QString ToastText, ToastCaption;
};

// "SMITH" and "smith" give "Smith".
QString Capitalised(const QString& name);
// The referee as the sheets show him: the name, the nation in brackets after it when both are given.
QString RefereeText(const QString& name, const QString& nation);
// The Cyrano status of a side: "V" won, "D" the other side won, else "U".
QString SideStatus(bool won, bool otherWon);
// The fencer's country: its flag from the country list, rows from the second on, the last row
// with the code (compared exactly) winning; none found leaves the flag as it is.
void LookUpCountry(FencerRecord& fencer, bool lastWins);

}  // namespace kaq::link
