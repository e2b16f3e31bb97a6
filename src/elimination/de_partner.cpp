/*
 * Carries tableau bouts between the strips that share a DE. RecordPartnerResult checks a bout
 * fenced elsewhere, writes it into the records and the sheet, and restarts a board left without a
 * bout; FencedBouts gathers this side's decided bouts in the same form. Both work only on the
 * table in use, of 8 or 16.
 */
#include <algorithm>

#include "competition/competition_state.h"
#include "elimination/de_tableau.h"
#include "engine/status_files.h"

// The results of tableau bouts fenced on a partner strip, taken into the master's tableau.
namespace kaq::elimination {

// Every refusal comes before the first Set, so false leaves the record as it was. A second copy of
// the same result is refused because its bout is already decided.
bool DeTableau::RecordPartnerResult(const sheets::PartnerBoutResult& r) {
    auto& c = competition::Counts();
    if (r.TableSize != c.DETableSize || (r.TableSize != 8 && r.TableSize != 16)) return false;
    const DeBracket& t = BracketFor(r.TableSize);
    if (!t.IsBout(r.Bout) || r.RightWon == r.LeftWon) return false;
    DEBoutRecord& record = Records(r.TableSize)[r.Bout];
    if (Decided(record) || Pairing(r.TableSize, r.Bout) != std::pair{r.Right, r.Left}) return false;

    const int winner = r.RightWon ? r.Right : r.Left;
    Set(record, BoutNumber, r.Bout);
    Set(record, LeftFencer, r.Left);
    Set(record, RightFencer, r.Right);
    Set(record, LeftScore, r.LeftScore);
    Set(record, RightScore, r.RightScore);
    Set(record, LeftWon, r.LeftWon ? -1 : 0);
    Set(record, RightWon, r.RightWon ? -1 : 0);
    DeSheetModel& m = Sheet(r.TableSize);
    m.Place(t.Bout(r.Bout).WinnerPlace).Text = NameOf(winner);
    const DEBoutRecord* records = Records(r.TableSize);
    // Bouts count from 1, so slot 0 is passed over, and the end is exclusive.
    roundDone_ = static_cast<int>(
        std::count_if(records + 1, records + t.Finished(), [](const DEBoutRecord& b) { return Decided(b); }));
    Refill(r.TableSize);
    Mirror(r.TableSize);
    // The bout on the board (the board had not begun it) is decided: the board moves on.
    if (BoutNumberOf(r.TableSize) == r.Bout) BoutNumberOf(r.TableSize) = 0;
    ResumeIfIdle();
    // Saved after the board has moved on, so the file holds the new bout too.
    engine::SaveStatus(QStringLiteral("status"));
    return true;
}

std::vector<sheets::PartnerBoutResult> DeTableau::FencedBouts() const {
    const int size = competition::Counts().DETableSize;
    if (size != 8 && size != 16) return {};
    const DeBracket& t = BracketFor(size);
    const DeSheetModel& m = Sheet(size);
    const auto& records = size == 16 ? CompetitionData().DE.DE16Bouts.data() : CompetitionData().DE.DE8Bouts.data();
    std::vector<sheets::PartnerBoutResult> fenced;
    for (int k = 1; k <= t.BoutCount; ++k) {
        const DEBoutRecord& r = records[k];
        // A bye or a withdrawal passes a fencer on without a bout.
        if (!Decided(r) || Get(r, RightDefaulted) || Get(r, LeftDefaulted) ||
            !IsRealBout(m.Place(t.Bout(k).Upper).Text, m.Place(t.Bout(k).Lower).Text))
            continue;
        // The values go in by position, right before left in each pair.
        fenced.push_back({size, k, Get(r, RightFencer), Get(r, LeftFencer), Get(r, RightScore), Get(r, LeftScore),
                          Get(r, RightWon) != 0, Get(r, LeftWon) != 0});
    }
    return fenced;
}

// Bout number 0 means that the board has no bout.
void DeTableau::ResumeIfIdle() {
    const int size = competition::Counts().DETableSize;
    if ((size == 8 || size == 16) && BoutNumberOf(size) == 0) CompleteBout();
}

}  // namespace kaq::elimination
