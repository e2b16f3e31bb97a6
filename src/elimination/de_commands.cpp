#include <QCoreApplication>
#include <QFile>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "board/board_procedures.h"
#include "board/scoreboard.h"
#include "competition/competition_state.h"
#include "competition/file_selector.h"
#include "core/board_window.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "elimination/de_results.h"
#include "elimination/de_tableau.h"
#include "engine/best_of3_pause.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"
#include "sheets/back_keeps_partner_results.h"
#include "sheets/results_file.h"
#include "sheets/scoreboard_calls.h"

// The DE sheets as windows: activation and refill, score corrections and their check, Done,
// Make Final with the results file, Finish Round, Skip, Back and withdrawals.
namespace kaq::elimination {
namespace {

using competition::Counts;

// A box's number: a whole number, a fraction rounded half to even; nothing for other text.
std::optional<int> ScoreValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 32767) return std::nullopt;
    return static_cast<int>(std::nearbyint(value));
}

bool InRange(std::optional<int> value) {
    return value && *value >= 0 && *value <= DeTableau::ScoreLimit();
}

}  // namespace

int DeTableau::ScoreLimit() {
    switch (Competition().BoutType) {
    case BoutType::DeBestOf3: return 2;
    case BoutType::DeTwoPeriods:
    case BoutType::DeYouth10: return 10;
    default: return 15;
    }
}

void DeTableau::Focus(int tableSize, DeControl control, PlaceRef box) {
    DeSheetModel& m = Sheet(tableSize);
    m.Focus = control;
    m.FocusBox = box;
    ++m.FocusRequests;
    Mirror(tableSize);
}

int DeTableau::Ask(int tableSize, const QString& text, const QString& ok, const QString& cancel, const QString& title) {
    Mirror(tableSize);
    return prompter_.Ask(text, ok, cancel, title);
}

// --- score boxes ---

void DeTableau::EditScore(int tableSize, PlaceRef box, const QString& text) {
    DeSheetModel& m = Sheet(tableSize);
    if (box.Column < 0 || box.Column >= static_cast<int>(m.Scores.size()) || box.Index < 0 ||
        box.Index >= static_cast<int>(m.Scores[box.Column].size()))
        return;
    // A locked box takes no typing.
    if (m.Score(box).Locked) return;
    m.Score(box).Text = text;
    const DeBracket& t = *m.Bracket;
    const int bout = t.BoutAt(box);
    if (MainModule().RestoringStatus || bout == 0) return;
    ChangeDEScore(tableSize, bout, m.Score(t.Bout(bout).Upper).Text, m.Score(t.Bout(bout).Lower).Text);
}

void DeTableau::ChangeDEScore(int tableSize, int bout, const QString& rightText, const QString& leftText) {
    const DeBracket& t = BracketFor(tableSize);
    if (!t.IsBout(bout)) return;
    DeSheetModel& m = Sheet(tableSize);
    DEBoutRecord* records = Records(tableSize);
    DEBoutRecord& r = records[bout];
    const DeBout& b = t.Bout(bout);
    const int left = Get(r, LeftFencer);
    const int right = Get(r, RightFencer);
    const std::optional<int> rt = ScoreValue(rightText);
    const std::optional<int> lt = ScoreValue(leftText);
    // Text that is no score (yet) changes nothing; nor does an entry for a bout without a result.
    if (!InRange(rt) || !InRange(lt) || !Decided(r)) return;

    const int previous = WinnerOf(r);
    if (*rt != Get(r, RightScore) || *lt != Get(r, LeftScore)) {
        bool rightWon = *rt > *lt;
        if (*rt == *lt) {
            rightWon = previous == right;
            const QString question = QStringLiteral("Tied Score. Is ") + NameOf(previous) +
                                     QStringLiteral(" still the winner between ") + NameOf(left) +
                                     QStringLiteral(" and ") + NameOf(right) + QStringLiteral("?");
            if (Ask(tableSize, question, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Who Won?")) == 2)
                rightWon = !rightWon;
        }
        const int winner = rightWon ? right : left;
        // A winner who has fenced on cannot be replaced: that bout's result would stand between
        // the wrong fencers.
        if (winner != previous && b.NextBout != 0 && Decided(records[b.NextBout])) {
            m.Score(b.Upper).Text = QString::number(Get(r, RightScore));
            m.Score(b.Lower).Text = QString::number(Get(r, LeftScore));
            Ask(tableSize,
                QStringLiteral("%1 has already fenced bout %2, so bout %3 cannot change its winner.")
                    .arg(NameOf(previous))
                    .arg(b.NextBout)
                    .arg(bout),
                QString(), QStringLiteral(" "), QStringLiteral("DE Score"));
            Mirror(tableSize);
            return;
        }
        Set(r, RightWon, rightWon ? -1 : 0);
        Set(r, LeftWon, rightWon ? 0 : -1);
        m.Place(b.WinnerPlace).Text = NameOf(winner);
        if (b.NextBout != 0) Set(records[b.NextBout], b.NextSide == Side::Right ? RightFencer : LeftFencer, winner);
        Set(r, LeftScore, *lt);
        Set(r, RightScore, *rt);
    } else if (tableSize == 16) {
        m.Place(b.WinnerPlace).Text = NameOf(previous);
    }
    // The bout on the strip is fed by the corrected one: the board shows its new pair.
    const int current = BoutNumberOf(tableSize);
    if (t.IsBout(current) && (t.Bout(current).Feeders[0] == bout || t.Bout(current).Feeders[1] == bout)) {
        const auto [newRight, newLeft] = Pairing(tableSize, current);
        boutRight_ = newRight;
        boutLeft_ = newLeft;
        board::ShowFencers(newRight, newLeft);
    }
    Mirror(tableSize);
}

bool DeTableau::ScoreAcceptable(int tableSize, PlaceRef box) const {
    const DeScoreBox& s = Sheet(tableSize).Score(box);
    return s.Locked || InRange(ScoreValue(s.Text));
}

bool DeTableau::LeaveScore(int tableSize, PlaceRef box) {
    if (ScoreAcceptable(tableSize, box)) return true;
    Ask(tableSize, QStringLiteral("Please insert a number less than or equal to %1.").arg(ScoreLimit()), QString(),
        QStringLiteral(" "), QStringLiteral("DE Score"));
    Focus(tableSize, DeControl::Score, box);
    return false;
}

// --- the windows ---

void DeTableau::Show(int tableSize) {
    DeSheetModel& m = Sheet(tableSize);
    m.Visible = true;
    Mirror(tableSize);
    if (!MainModule().RestoringStatus) {
        Activate(tableSize);
        return;
    }
    // A restore activates the sheet once it is done, as the window system would: the activation
    // then ends the restore.
    if (activationQueued_) return;
    activationQueued_ = true;
    QTimer::singleShot(0, &context_, [this, tableSize] {
        activationQueued_ = false;
        if (Sheet(tableSize).Visible) Activate(tableSize);
    });
}

void DeTableau::Hide(int tableSize) {
    Sheet(tableSize).Visible = false;
    Mirror(tableSize);
}

bool DeTableau::BoutBegun() const {
    const auto& clock = engine::Clock();
    const auto& bout = engine::Bout();
    return bout.ScoreLeft != 0 || bout.ScoreRight != 0 || clock.TimeLeftMs != 1000LL * clock.ClockResetSecs ||
           bout.BestOf3Match > 1;
}

void DeTableau::Activate(int tableSize) {
    if (BoardFocus().Flags.MessageOpen || activating_) return;
    activating_ = true;
    DeSheetModel& m = Sheet(tableSize);
    const DeBracket& t = *m.Bracket;
    auto& main = MainModule();
    auto& undo = engine::UndoScoresheet();

    if (tableSize == 8) m.DoneEnabled = !DoubleStripLink().Serving();
    if (m.PoolTab.isEmpty()) m.PoolTab = t.Tag;
    m.RefNameShown = !m.RefName.isEmpty();
    if (m.RefName.isEmpty()) m.RefShown = false;
    m.TimeShown = !m.StartTime.isEmpty();
    if (Link().On()) {
        const AssignedMatch match = Link().Match();
        m.PoolTab =
            tableSize == 8 ? match.PoolTableau + QStringLiteral(", match ") + match.Match : Link().AssignmentText();
    }
    BoardFocus().Flags.SheetOpen = true;
    BoardFocus().BoardActive = false;
    // A bout over on the board when a restore brought the sheet up is recorded first.
    if (engine::Bout().NextFlasherOn && main.RestoringStatus && !undo.UndoPending) engine::ResetBout();
    if (board::Scoreboard* b = board::CurrentBoard()) m.Format = b->FormatLabel()->text();

    const int number = BoutNumberOf(tableSize);
    // A partner strip's sheet comes up once its one bout, the final of its two fencers, is over:
    // it names that bout as its master has it, or as the final here when the master did not say.
    const bool served = tableSize == 8 && DoubleStripLink().Serving();
    const int named = served ? t.BoutCount : number;
    m.BoutNumber = t.IsBout(named) ? QString::number(named) : QString();
    if (const ServedPlace place = served ? DoubleStripLink().ServedBoutPlace() : ServedPlace{}; place.Bout > 0) {
        m.PoolTab = place.Tableau.isEmpty() ? t.Tag : place.Tableau;
        m.BoutNumber = QString::number(place.Bout);
        tabFromMaster_ = true;
    } else if (tableSize == 8 && std::exchange(tabFromMaster_, false)) {
        // The master's tableau named for a bout served is no caption of this strip's own table.
        m.PoolTab = t.Tag;
    }
    // A bout the tournament software assigned goes by its own number there.
    if (tableSize == 8 && Link().On() && !Link().FencingTimeDEBout().isEmpty())
        m.BoutNumber = Link().FencingTimeDEBout();
    if (number >= t.Finished()) {
        m.FinalizeEnabled = true;
        if (tableSize == 16) m.DoneEnabled = false;
        Focus(tableSize, DeControl::Finalize);
    } else {
        m.DoneEnabled = true;
        m.FinalizeEnabled = false;
        Focus(tableSize, DeControl::Done);
    }
    Refill(tableSize);
    m.UndoEnabled = lastBout_ != number && QFile::exists(StateFilePath(QStringLiteral("undo")));
    if (BoutBegun()) m.SkipEnabled = m.UndoEnabled = false;
    if (main.RestoringStatus)
        main.RestoringStatus = false;
    else
        engine::SaveStatus(QStringLiteral("status"));
    if (undo.UndoPending) {
        DeleteFileAnyCase(DataFolderPath(), kUndoFile);
        undo.UndoPending = false;
    }
    MarkBoutOnStrip(tableSize);
    engine::RaiseBoutChange({BoutPart::Progress});
    activating_ = false;
    Mirror(tableSize);
}

// Every place, score and winner from the records; a place without a fencer before the bout on
// the strip reads "- Bye".
void DeTableau::Refill(int tableSize) {
    DeSheetModel& m = Sheet(tableSize);
    const DeBracket& t = *m.Bracket;
    const DEBoutRecord* records = Records(tableSize);
    const int number = BoutNumberOf(tableSize);
    for (int k = 1; k <= t.BoutCount; ++k) {
        const DEBoutRecord& r = records[k];
        const DeBout& b = t.Bout(k);
        DePlace& next = m.Place(b.WinnerPlace);
        const auto fill = [&](int winner) {
            // A bye pairing has no score to show.
            const bool real = IsRealBout(m.Place(b.Upper).Text, m.Place(b.Lower).Text);
            m.Score(b.Upper).Text = real ? QString::number(Get(r, RightScore)) : QString();
            m.Score(b.Lower).Text = real ? QString::number(Get(r, LeftScore)) : QString();
            next.Text = NameOf(winner);
            // The final names its champion whatever the places read.
            const bool final = tableSize == 8 && k == t.BoutCount;
            if (next.Text.isEmpty() && k < number && !final) next.Text = kBye;
            const bool editable = final || IsRealBout(m.Place(b.Upper).Text, m.Place(b.Lower).Text);
            m.Score(b.Upper).Locked = m.Score(b.Lower).Locked = !editable;
        };
        if (Get(r, RightWon)) fill(Get(r, RightFencer));
        if (Get(r, LeftWon)) fill(Get(r, LeftFencer));
        if (tableSize == 16) {
            if (m.Place(b.Upper).Text == kBye) next.Text = m.Place(b.Lower).Text;
            if (m.Place(b.Lower).Text == kBye) next.Text = m.Place(b.Upper).Text;
        }
        if (Get(r, RightDefaulted)) {
            m.Place(b.Upper).Text = kDefaulted;
            next.Text = NameOf(Get(r, LeftFencer));
            m.Score(b.Upper).Locked = m.Score(b.Lower).Locked = true;
        }
        if (Get(r, LeftDefaulted)) {
            m.Place(b.Lower).Text = kDefaulted;
            next.Text = NameOf(Get(r, RightFencer));
            m.Score(b.Upper).Locked = m.Score(b.Lower).Locked = true;
        }
    }
}

void DeTableau::MarkBoutOnStrip(int tableSize) {
    DeSheetModel& m = Sheet(tableSize);
    const DeBracket& t = *m.Bracket;
    const int marked = tableSize == 8 ? 3 : 1;  // the sheet of 16 leaves its winners' boxes alone
    for (int c = 0; c < marked; ++c)
        for (DePlace& p : m.Names[c]) {
            p.Colour = kPlaceWhite;
            p.Enabled = false;
        }
    const int number = BoutNumberOf(tableSize);
    if (!t.IsBout(number)) return;
    const DeBout& b = t.Bout(number);
    m.Place(b.Upper).Colour = kPlaceUpper;
    m.Place(b.Lower).Colour = kPlaceLower;
    m.Place(b.Upper).Enabled = m.Place(b.Lower).Enabled = true;
    m.Matches[number - 1] = {QString(), false};
}

void DeTableau::Done(int tableSize) {
    DeSheetModel& m = Sheet(tableSize);
    for (int c = 0; c < static_cast<int>(m.Scores.size()); ++c)
        for (int i = 0; i < static_cast<int>(m.Scores[c].size()); ++i)
            if (!m.Scores[c][i].Text.isEmpty() && !InRange(ScoreValue(m.Scores[c][i].Text))) {
                Focus(tableSize, DeControl::Score, {c, i});
                return;
            }
    engine::SaveStatus(QStringLiteral("status"));
    engine::RaiseBoutChange({BoutPart::Progress});
    FlushKeys();
    BoardFocus().Flags.SheetOpen = false;
    Hide(tableSize);
    engine::View().PointAtStartButton();
    Board().SetCommandSlider(4);
    StartMainAppTimer();
}

void DeTableau::SkipButton(int tableSize) {
    SkipBout();
    Focus(tableSize, DeControl::Done);
}

void DeTableau::SkipBout() {
    const int tableSize = sheet8_.Visible ? 8 : (sheet16_.Visible ? 16 : 0);
    if (tableSize == 0) {
        FlushKeys();
        return;
    }
    DeSheetModel& m = Sheet(tableSize);
    const DeBracket& t = *m.Bracket;
    if (!m.SkipEnabled) return;
    if (BoutBegun()) {
        m.SkipEnabled = false;
        Mirror(tableSize);
        return;
    }
    const DEBoutRecord* records = Records(tableSize);
    int& number = BoutNumberOf(tableSize);
    const auto step = [&](int n) {
        if (tableSize == 16) return n % 8 + 1;
        if (n <= 4) return n % 4 + 1;
        return n == 5 ? 6 : 5;
    };
    const bool moves = tableSize == 16 ? t.IsBout(number) : number >= 1 && number <= 6;
    const int skipped = number;
    if (moves) {
        // The bout out on the partner strip is fenced there, never here as well.
        const int partner = BoutOutOnPartner();
        int n = number;
        for (int i = 0; i < t.BoutCount; ++i) {
            n = step(n);
            const DeBout& b = t.Bout(n);
            const bool open = n != partner && !Decided(records[n]) &&
                              (tableSize == 8 || IsRealBout(m.Place(b.Upper).Text, m.Place(b.Lower).Text));
            if (open) {
                number = n;
                break;
            }
        }
    }
    // With no other bout to put up nothing changes, Back included.
    if (number == skipped) {
        FlushKeys();
        return;
    }
    CompleteBout();
    MarkBoutOnStrip(tableSize);
    Mirror(tableSize);
    FlushKeys();
}

void DeTableau::FiveMinutes() {
    engine::OpenFiveMinuteBreak();
}

void DeTableau::Escape(int tableSize) {
    if (Sheet(tableSize).UndoEnabled) Back(tableSize);
}

bool DeTableau::TakeSixteenKept() {
    return std::exchange(sixteenKept_, false);
}

void DeTableau::Back(int tableSize) {
    sixteenKept_ = tableSize == 16;
    engine::UndoScoresheet().UndoPending = true;
    // Back takes back this strip's own bout only, the one on its board when the undo copy was kept.
    sheets::LoadUndoKeepingPartnerResults([this] { return FencedBouts(); },
                                          [this](const sheets::PartnerBoutResult& r) {
                                              return r.TableSize == Counts().DETableSize &&
                                                     r.Bout == BoutNumberOf(r.TableSize);
                                          },
                                          [this](const sheets::PartnerBoutResult& r) { RecordPartnerResult(r); });
    engine::SaveStatus(QStringLiteral("status"));
    if (tableSize == 8 && Link().On()) Link().StepBack();
    if (Competition().BoutType == BoutType::DeBestOf3) engine::ThePause().Undo();
    engine::RaiseBoutChange({BoutPart::Progress});
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    engine::StartUndoScoresheetTimer();
}

void DeTableau::Withdraw(int tableSize, PlaceRef place) {
    DeSheetModel& m = Sheet(tableSize);
    const DeBracket& t = *m.Bracket;
    if (!place.Valid() || place.Column >= static_cast<int>(m.Names.size()) || place.Index < 0 ||
        place.Index >= static_cast<int>(m.Names[place.Column].size()))
        return;
    if (!m.Place(place).Enabled || !IsRealBout(m.Place(place).Text, QString())) return;
    const int n = BoutNumberOf(tableSize);
    if (!t.IsBout(n) || t.BoutAt(place) != n) return;
    const auto [right, left] = Pairing(tableSize, n);
    const bool upper = t.Bout(n).Upper == place;
    const int fencer = upper ? right : left;
    // No fencer has reached this place yet: there is nobody to take out.
    if (fencer < 1 || fencer > 16) return;
    auto& competition = Competition();
    if (competition.FencerCount < 2) {
        Ask(tableSize, QStringLiteral("There is only one fencer left"), QStringLiteral(" "), QString(),
            QStringLiteral("Remove"));
        return;
    }
    FencerRecord& record = competition.Fencers[fencer - 1];
    if (Ask(tableSize,
            QStringLiteral("Do you really want to remove ") + record.DisplayName +
                QStringLiteral(" from the DE tableau?"),
            QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Remove")) == 2)
        return;
    // The removal records the bout as a finished bout does, so Back takes back this removal only.
    engine::SaveStatus(QStringLiteral("undo"));
    record.Withdrawn = -1;
    m.Place(place).Text = kDefaulted;
    const bool final = tableSize == 8 && n == 7;
    if (Ask(tableSize,
            final ? QStringLiteral("Is this removal a Black Card?") : QStringLiteral("Is this removal a Black Card? "),
            QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Issue Black Card?")) == 1)
        record.BlackCard = -1;
    const auto& bout = engine::Bout();
    DEBoutRecord& r = Records(tableSize)[n];
    Set(r, BoutNumber, n);
    Set(r, LeftFencer, left);
    Set(r, RightFencer, right);
    Set(r, LeftScore, bout.SidesFlipped ? bout.ScoreRight : bout.ScoreLeft);
    Set(r, RightScore, bout.SidesFlipped ? bout.ScoreLeft : bout.ScoreRight);
    Set(r, upper ? RightDefaulted : LeftDefaulted, -1);
    Set(r, upper ? RightWon : LeftWon, 0);
    RemoveFencer(fencer - 1);
    CompleteBout();
}

void DeTableau::ShowCorrectedName(int fencer) {
    if (fencer < 1 || fencer > 16) return;
    for (int size : {8, 16}) {
        DeSheetModel& m = Sheet(size);
        if (size == 8 && roundFinished_) continue;
        for (int i = 0; i < static_cast<int>(m.Names[0].size()); ++i)
            if (m.SeedCaptions[i].toInt() == fencer && IsRealBout(m.Names[0][i].Text, QString()))
                m.Names[0][i].Text = NameOf(fencer);
        if (m.Visible) Refill(size);
        Mirror(size);
    }
}

// --- the end of the DE and the hand-over ---

QByteArray DeTableau::ResultsText() const {
    DeResults results;
    results.DE = &CompetitionData().DE;
    results.Fencers = &Competition().Fencers;
    results.DEFencerCount = Counts().DEFencerCount;
    results.Type = Competition().BoutType;
    return DeResultsCsv(results);
}

void DeTableau::ArchiveStatus() {
    if (!DoubleStripLink().Serving()) sheets::ArchiveStatus(QStringLiteral("DE8Data"), now_());
}

bool DeTableau::MakeFinal() {
    // The file's window waits for the operator while the sheet stays up: a second Make Final
    // meanwhile would end the DE again and write its file over the first from emptied tables.
    if (finalising_) return false;
    const QScopedValueRollback<bool> finalising(finalising_, true);
    DoubleStrip& ds = DoubleStripLink();
    const bool serving = ds.Serving();
    // The results go out first: a cancelled choice or a failed write leaves the DE as it is.
    if (serving) {
        ds.ReportResult();
    } else {
        // The file holds the bouts as they stood when Make Final was pressed.
        const QByteArray results = ResultsText();
        const QString proposed = DeResultsFileName(engine::Defaults().StripName, now_());
        const QString chosen = chooseFile_ ? chooseFile_(proposed) : competition::ChooseResultsFileToWrite(proposed);
        if (chosen.isEmpty() || chosen == competition::kCancelAndExit) {
            FlushKeys();
            return false;
        }
        QString error;
        if (!ReplaceFile(chosen, results, &error)) {
            FlushKeys();
            Ask(8,
                QStringLiteral("The DE results could not be written to %1 (%2). The tableau stays open.")
                    .arg(chosen, error),
                QString(), QStringLiteral(" "), QStringLiteral("Make Final"));
            return false;
        }
        ArchiveStatus();
    }

    auto& competition = Competition();
    board::ShowFencers(0, 0);
    sheets::ShowResetCaption(QStringLiteral("Reset"));
    sheets::FreePeriodOptions();
    competition.CompetitionMode = CompetitionMode::SingleBout;
    competition.FencerCount = 0;
    FlushKeys();
    Counts().DETableSize = Counts().DE8BoutNumber = Counts().DE16BoutNumber = 0;
    ClearDEResults();
    Hide(8);
    Hide(16);
    engine::SetPeriods();
    board::UpdatePeriodDisplay();
    sheet8_.DoneEnabled = true;
    sheet8_.FinalizeEnabled = false;
    DeleteFileAnyCase(DataFolderPath(), kUndoFile);
    DeleteFileAnyCase(DataFolderPath(), kBoutStatusFile);
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    Board().SetCommandSlider(4);
    engine::RaiseBoutChange({BoutPart::Progress});
    if (Link().On()) {
        Link().EndAssignment();
        Link().WriteEndLog();
    }
    // The hand-outs end with the tableau, linked or not.
    if (!serving) ds.CompetitionFinished(false);
    // The archived status leaves none behind: a restart now must find this board, its strip and
    // its link.
    engine::SaveStatus(QStringLiteral("status"));
    Mirror(8);
    return true;
}

void DeTableau::FinishRound() {
    const auto& sixteen = CompetitionData().DE.DE16Bouts;
    if (!std::all_of(sixteen.begin() + 1, sixteen.begin() + 9, [](const DEBoutRecord& r) { return Decided(r); }))
        return;
    engine::SaveStatus(QStringLiteral("status"));
    ArchiveStatus();
    Counts().DE8BoutNumber = 1;
    Counts().DETableSize = 8;
    engine::SaveStatus(QStringLiteral("status"));
    ClearDE8Table();
    SetUpDETable();
    Hide(16);
    CompleteBout();
}

}  // namespace kaq::elimination
