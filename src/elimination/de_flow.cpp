#include <algorithm>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "elimination/de_tableau.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/scoreboard_view.h"
#include "engine/undo_scoresheet.h"
#include "settings/competition_format.h"
#include "sheets/scoreboard_calls.h"

// Setting a tableau up, replaying a restored one, and the bout flow from one DE bout to the next.
namespace kaq::elimination {
namespace {

using competition::Counts;

bool BestOf3() {
    return Competition().BoutType == BoutType::DeBestOf3;
}

}  // namespace

DeSheetModel::DeSheetModel(const DeBracket& bracket) : Bracket(&bracket) {
    for (int size : bracket.ColumnSizes) Names.emplace_back(size);
    for (int c = 0; c < bracket.ScoreColumns; ++c) Scores.emplace_back(bracket.ColumnSizes[c]);
    Matches.resize(bracket.BoutCount);
    SeedCaptions = bracket.SeedCaptions;
}

DeTableau::DeTableau(sheets::Prompter& prompter)
    : prompter_(prompter), sheet8_(Table8()), sheet16_(Table16()), now_([] { return QDateTime::currentDateTime(); }) {}

void DeTableau::AttachWindow(int tableSize, sheets::SheetWindow* window) {
    (tableSize == 16 ? window16_ : window8_) = window;
    Mirror(tableSize);
}

void DeTableau::ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) {
    for (const int size : {8, 16}) {
        DeSheetModel& m = Sheet(size);
        m.RefName = referee;
        m.StartTime = startTime;
        m.PoolTab = size == 8 ? tableau + QStringLiteral(", ") : tableau;
        m.RefNameShown = !referee.isEmpty();
        if (referee.isEmpty()) m.RefShown = false;
        m.TimeShown = !startTime.isEmpty();
        Mirror(size);
    }
}

void DeTableau::Mirror(int tableSize) {
    if (sheets::SheetWindow* w = tableSize == 16 ? window16_ : window8_) w->Mirror();
}

int& DeTableau::BoutNumberOf(int tableSize) {
    return tableSize == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber;
}

DEBoutRecord* DeTableau::Records(int tableSize) {
    return tableSize == 16 ? CompetitionData().DE.DE16Bouts.data() : CompetitionData().DE.DE8Bouts.data();
}

QString DeTableau::NameOf(int fencer) const {
    return fencer >= 1 && fencer <= 16 ? Competition().Fencers[fencer - 1].DisplayName : QString();
}

// A table of 8 that follows a decided table of 16. The status holds no flag for it, so the stage
// is read from the record: the table is of 8, the DE had more than 8 fencers and the first round
// of 16 has all its winners.
bool DeTableau::AfterSixteen() const {
    if (Counts().DETableSize != 8 || Counts().DEFencerCount <= 8) return false;
    const auto& bouts = CompetitionData().DE.DE16Bouts;
    return std::all_of(bouts.begin() + 1, bouts.begin() + 9, [](const DEBoutRecord& r) { return Decided(r); });
}

std::pair<int, int> DeTableau::Pairing(int tableSize, int bout) const {
    const DeBracket& t = BracketFor(tableSize);
    if (!t.IsBout(bout)) return {0, 0};
    // A partner strip fences the final of its two fencers alone: fencer 1 on the right.
    if (tableSize == 8 && bout == t.BoutCount && DoubleStripLink().Serving()) return {1, 2};
    const DeBout& b = t.Bout(bout);
    if (b.Feeders[0] == 0) {
        if (tableSize == 8 && roundFinished_) {
            const auto& sixteen = CompetitionData().DE.DE16Bouts;
            return {WinnerOf(sixteen[2 * bout - 1]), WinnerOf(sixteen[2 * bout])};
        }
        return {b.Seeds[0], b.Seeds[1]};
    }
    const auto& records =
        tableSize == 16 ? CompetitionData().DE.DE16Bouts.data() : CompetitionData().DE.DE8Bouts.data();
    return {WinnerOf(records[b.Feeders[0]]), WinnerOf(records[b.Feeders[1]])};
}

void DeTableau::ClearDE8Table() {
    DeSheetModel& m = sheet8_;
    for (auto& column : m.Names)
        for (DePlace& p : column) p = DePlace{};
    for (auto& column : m.Scores)
        for (DeScoreBox& s : column) s = DeScoreBox{};
    m.SeedCaptions = Table8().SeedCaptions;
    Mirror(8);
}

void DeTableau::ClearDE16Table() {
    DeSheetModel& m = sheet16_;
    for (auto& column : m.Names)
        for (DePlace& p : column) p = DePlace{};
    for (DeScoreBox& s : m.Scores[0]) s = DeScoreBox{};
    Mirror(16);
}

void DeTableau::ClearDEResults() {
    CompetitionData().DE.DE8Bouts = {};
    CompetitionData().DE.DE16Bouts = {};
    for (DeSheetModel* m : {&sheet8_, &sheet16_})
        for (DeMatchBox& box : m->Matches) box = DeMatchBox{};
    roundFinished_ = false;
    lastBout_ = boutCount_ = roundDone_ = 0;
    Mirror(8);
    Mirror(16);
}

void DeTableau::FillFirstRound(const DeBracket& bracket) {
    DeSheetModel& m = Sheet(bracket.TableSize);
    const auto& fencers = Competition().Fencers;
    for (int i = 0; i < bracket.ColumnSizes[0]; ++i) {
        int fencer = m.SeedCaptions[i].toInt();
        if (roundFinished_ && bracket.TableSize == 8) {
            const auto& sixteen = CompetitionData().DE.DE16Bouts;
            fencer = WinnerOf(sixteen[i + 1]);
        }
        QString name = NameOf(fencer);
        if (fencer >= 1 && fencer <= 16 && fencers[fencer - 1].Withdrawn != 0) name = kBye;
        m.Names[0][i].Text = name.isEmpty() ? kBye : name;
    }
}

// The columns of the table of 8 for the field: the final alone for two fencers, the semi-finals
// for three or four, every round for more.
void DeTableau::ShowColumns(int field) {
    DeSheetModel& m = sheet8_;
    m.FirstRoundShown = field > 4;
    m.SemiFinalsShown = field > 2;
    m.Seed2Shown = field > 2 && field <= 4;
    m.Seed3Shown = field <= 2;
    Mirror(8);
}

void DeTableau::SetUpDETable() {
    settings::CompetitionFormat& format = settings::TheFormat();
    format.SetEnabled(settings::FormatOption::Pool, false);
    format.SetEnabled(settings::FormatOption::Team, false);
    format.SetEnabled(settings::FormatOption::DE, true);

    auto& c = Counts();
    const bool restoring = MainModule().RestoringStatus;
    // A restore rebuilds the table that was in use; a new start chooses by the field.
    int table = Competition().FencerCount > 8 ? 16 : 8;
    if (restoring && (c.DETableSize == 8 || c.DETableSize == 16)) table = c.DETableSize;
    if (AfterSixteen()) table = 8;
    roundFinished_ = table == 8 && AfterSixteen();
    c.DETableSize = table;
    sheets::ShowResetCaption(QStringLiteral("Next"));

    if (table == 16) {
        ClearDE16Table();
        FillFirstRound(Table16());
        if (restoring) {
            Replay(16);
            Show(16);
            return;
        }
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        boutCount_ = 8;
        c.DE16BoutNumber = std::max(0, c.DE16BoutNumber - 1);
        CompleteBout();
        return;
    }
    ClearDE8Table();
    FillFirstRound(Table8());
    ShowColumns(roundFinished_ ? 8 : Competition().FencerCount);
    if (restoring) {
        Replay(8);
        // A partner's open bout is fenced on the board: no sheet comes up, so no activation ends
        // the restore, which would keep the sheet down at the bout's end too.
        if (ServedBoutOpen())
            MainModule().RestoringStatus = false;
        else
            Show(8);
        return;
    }
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    boutCount_ = roundFinished_ ? 7 : std::max(0, Competition().FencerCount - 1);
    c.DE8BoutNumber = std::max(0, c.DE8BoutNumber - 1);
    CompleteBout();
}

// Every fenced bout is recorded again from its own stored result, which rebuilds names, match
// texts and locks; the live bout is kept aside and put back.
void DeTableau::Replay(int tableSize) {
    auto& main = MainModule();
    main.RestoringStatus = false;
    replaying_ = true;
    const engine::BoutAside kept = engine::SetBoutAside();

    int& number = BoutNumberOf(tableSize);
    const int n = std::clamp(number, 0, BracketFor(tableSize).Finished());
    const DEBoutRecord* records = Records(tableSize);
    // A partner's tableau holds the final it was handed and no bout before it.
    const int first = tableSize == 8 && DoubleStripLink().Serving() ? std::clamp(n, 1, BracketFor(8).BoutCount) : 1;
    for (int k = first; k <= n; ++k) {
        number = k;
        const DEBoutRecord& r = records[k];
        engine::LoadRecordedBout({.Left = Get(r, LeftScore),
                                  .Right = Get(r, RightScore),
                                  .BestOf3 = BestOf3() ? std::optional(UnpackMatches(r)) : std::nullopt,
                                  .Winner = Get(r, LeftWon)
                                                ? std::optional(Side::Left)
                                                : (Get(r, RightWon) ? std::optional(Side::Right) : std::nullopt)});
        CompleteBout();
    }
    number = n;
    main.RestoringStatus = true;

    engine::PutBoutBack(kept, BestOf3());
    replaying_ = false;
    engine::CheckBoutComplete();
}

void DeTableau::CompleteBout() {
    if (Counts().DETableSize != 8 && Counts().DETableSize != 16) return;
    if (!replaying_) LetWindowsCatchUp();
    const auto& bout = engine::Bout();
    int left = bout.ScoreLeft;
    int right = bout.ScoreRight;
    if (bout.SidesFlipped) {
        std::swap(left, right);
        engine::FlipSides();
    }
    RecordAndLoad(Counts().DETableSize, left, right);
}

void DeTableau::RecordAndLoad(int tableSize, int left, int right) {
    const DeBracket& t = BracketFor(tableSize);
    DeSheetModel& m = Sheet(tableSize);
    const auto& bout = engine::Bout();
    const auto& clock = engine::Clock();
    int& number = BoutNumberOf(tableSize);
    number = std::clamp(number, 0, t.Finished());
    const int n = number;
    DEBoutRecord* records = Records(tableSize);

    lastBout_ = n;
    if (t.IsBout(n)) std::tie(boutRight_, boutLeft_) = Pairing(tableSize, n);

    // A bout ends at the touch limit, or with a winner once time has run out or priority holds;
    // a level score needs priority. Byes and defaults pass whatever the board shows.
    bool unfinished = false;
    if (t.IsBout(n) && !Decided(records[n]) && !byeAdvancing_) {
        if (BestOf3()) {
            unfinished = bout.BestOf3WinsLeft < 2 && bout.BestOf3WinsRight < 2;
        } else {
            const int limit = 5 * clock.PeriodCount;
            unfinished = (left < limit && right < limit && clock.TimeLeftMs > 0 && !bout.Priority) ||
                         (left == right && !bout.Priority);
        }
    }

    int winner = -1;
    bool recorded = false;
    if (!unfinished) {
        byeAdvancing_ = false;
        if (t.IsBout(n)) {
            recorded = true;
            DEBoutRecord& r = records[n];
            if (left > right)
                winner = boutLeft_;
            else if (right > left)
                winner = boutRight_;
            else if (bout.Priority)
                winner = *bout.Priority == Side::Left ? boutLeft_ : boutRight_;
            const auto withdrawn = [](int f) {
                return f >= 1 && f <= 16 && Competition().Fencers[f - 1].Withdrawn != 0;
            };
            if (winner > 0) {
                if (withdrawn(boutRight_)) winner = boutLeft_;
                if (withdrawn(boutLeft_)) winner = boutRight_;
            }
            Set(r, LeftScore, left);
            Set(r, RightScore, right);
            Set(r, BoutNumber, n);
            Set(r, LeftFencer, boutLeft_);
            Set(r, RightFencer, boutRight_);
            if (BestOf3()) {
                PackMatches(r, bout.BestOf3Scores);
                engine::ClearBestOf3Scores();
            }
            const DeBout& b = t.Bout(n);
            if (winner > 0) {
                Set(r, LeftWon, winner == boutLeft_ ? -1 : 0);
                Set(r, RightWon, winner == boutLeft_ ? 0 : -1);
                const QString name = NameOf(winner);
                m.Place(b.WinnerPlace).Text = name.isEmpty() ? kBye : name;
                if (BestOf3()) m.Matches[n - 1].Text = FormatMatchScores(r, Get(r, RightWon));
            } else {
                // A bye or a defaulted fencer: the tested side goes on when it holds a fencer.
                const PlaceRef tested = b.Tested == Side::Right ? b.Upper : b.Lower;
                const bool rightOn = (b.Tested == Side::Right) == IsRealBout(m.Place(tested).Text, QString());
                Set(r, LeftWon, rightOn ? 0 : -1);
                Set(r, RightWon, rightOn ? -1 : 0);
                winner = rightOn ? boutRight_ : boutLeft_;
                m.Place(b.WinnerPlace).Text = m.Place(rightOn ? b.Upper : b.Lower).Text;
            }
            if (!IsRealBout(m.Place(b.Upper).Text, m.Place(b.Lower).Text))
                m.Matches[n - 1].Visible = false;
            else if (BestOf3())
                m.Matches[n - 1].Visible = true;
        }
        engine::ClearBoutState();
        engine::RaiseBoutChange({BoutPart::Names, BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards});

        roundDone_ = static_cast<int>(
            std::count_if(records + 1, records + t.Finished(), [](const DEBoutRecord& r) { return Decided(r); }));
        number = NextBout(tableSize);
        if (tableSize == 8 && roundDone_ == 1 && DoubleStripLink().Serving()) number = t.Finished();
        if (tableSize == 16) {
            m.SkipEnabled = roundDone_ < 8;
        } else if (number >= 1 && number <= 4) {
            m.SkipEnabled = roundDone_ < 3;
        } else if (number == 5 || number == 6) {
            m.SkipEnabled = roundDone_ < 5;
        } else if (number >= 7) {
            m.SkipEnabled = false;
        }
        engine::SetPriority(std::nullopt);
    }
    LoadBout(tableSize, winner, recorded);
}

// A partner fences the bout it was handed on the board, as a pool's partner does: its sheet comes
// up with Make Final once the bout is over.
bool DeTableau::ServedBoutOpen() {
    return DoubleStripLink().Serving() && Counts().DETableSize == 8 && Table8().IsBout(Counts().DE8BoutNumber);
}

int DeTableau::BoutOutOnPartner() {
    DoubleStrip& ds = DoubleStripLink();
    return ds.LinkActive() ? ds.PartnerBout().Row : 0;
}

// The first undecided bout that is not out on the partner strip and whose fencers are both known
// (the bouts feeding it decided); the end of the table once every bout is decided; 0 when no open
// bout can be fenced here now.
int DeTableau::NextBout(int tableSize) const {
    const DeBracket& t = BracketFor(tableSize);
    const DEBoutRecord* records =
        tableSize == 16 ? CompetitionData().DE.DE16Bouts.data() : CompetitionData().DE.DE8Bouts.data();
    const int partner = BoutOutOnPartner();
    // A bout a partner took away on a link lost since may come back fenced: it comes last.
    const std::vector<int> away = DoubleStripLink().BoutsAway();
    bool open = false;
    for (const bool passAway : {true, false}) {
        for (int k = 1; k <= t.BoutCount; ++k) {
            if (Decided(records[k])) continue;
            open = true;
            const auto& feeders = t.Bout(k).Feeders;
            const bool ready = feeders[0] == 0 || (Decided(records[feeders[0]]) && Decided(records[feeders[1]]));
            if (k != partner && ready && !(passAway && std::find(away.begin(), away.end(), k) != away.end())) return k;
        }
    }
    return open ? 0 : t.Finished();
}

void DeTableau::LoadBout(int tableSize, int winner, bool recorded) {
    const DeBracket& t = BracketFor(tableSize);
    DeSheetModel& m = Sheet(tableSize);
    const int n = BoutNumberOf(tableSize);
    byeAdvancing_ = false;
    if (t.IsBout(n)) {
        std::tie(boutRight_, boutLeft_) = Pairing(tableSize, n);
        const DeBout& b = t.Bout(n);
        if (tableSize == 8 && n == 7 && DoubleStripLink().Serving()) {
            m.Place(b.Upper).Text = NameOf(1);
            m.Place(b.Lower).Text = NameOf(2);
        }
        if (IsRealBout(m.Place(b.Upper).Text, m.Place(b.Lower).Text)) {
            if (BestOf3()) m.Matches[n - 1].Visible = true;
        } else {
            m.Place(b.Upper).Enabled = m.Place(b.Lower).Enabled = false;
            byeAdvancing_ = true;
            ++depth_;
            CompleteBout();
            --depth_;
        }
        if (tableSize == 8 && n == 6)
            for (int i = 0; i < 4; ++i) m.Scores[0][i].Locked = true;
        if (tableSize == 8 && n == 7)
            for (int i = 4; i < 8; ++i) m.Scores[0][i].Locked = true;
    } else if (n == t.Finished()) {
        m.FinalizeEnabled = true;
        if (tableSize == 16) {
            boutRight_ = boutLeft_ = 0;
        } else {
            if (recorded && winner > 0) m.Names[3][0].Text = NameOf(winner);
            for (DeScoreBox& s : m.Scores[1]) s.Locked = true;
        }
    } else {
        // Only the partner strip's bout is open: nothing to fence here for now.
        boutRight_ = boutLeft_ = 0;
    }
    if (depth_ > 0) return;

    board::ShowFencers(boutRight_, boutLeft_);
    if (engine::UndoScoresheet().UndoPending) {
        engine::CheckBoutComplete();
        Mirror(tableSize);
        return;
    }
    if (!MainModule().RestoringStatus) engine::StartAtFirstMatch();
    board::UpdatePeriodDisplay();
    if (Competition().FencerCount >= 1 && !MainModule().RestoringStatus && !replaying_ && !ServedBoutOpen())
        Show(tableSize);
    // The double strip hears of the bout now on this strip and reads the tableau itself, linked or
    // not (a bout recorded here ends a hand-out a lost link left); the tableau goes on whatever it
    // answers, as the master's Make Final ends the hand-out.
    DoubleStripLink().BoutCompleted();
    Mirror(tableSize);
}

void DeTableau::RemoveFencer(int fencer) {
    if (fencer < 0 || fencer > 15) return;
    Competition().FencerCount = std::max(0, Competition().FencerCount - 1);
    if (Link().ProtocolOn()) {
        Link().SendInfo('E');
        Link().AwaitAssignment(false);
    }
}

void DeTableau::CaptureStatus(StatusRecord& s) const {
    s.DEBoutCount = static_cast<std::int16_t>(boutCount_);
    s.DE16RoundOneDone = static_cast<std::int16_t>(roundDone_);
}

void DeTableau::RestoreStatus(const StatusRecord& s) {
    boutCount_ = std::clamp<int>(s.DEBoutCount, 0, 15);
    roundDone_ = std::clamp<int>(s.DE16RoundOneDone, 0, 8);
}

}  // namespace kaq::elimination
