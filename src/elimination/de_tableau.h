#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "elimination/de_sheet_model.h"
#include "sheets/partner_bout_result.h"
#include "sheets/prompter.h"
#include "sheets/sheet_window.h"

namespace kaq {
struct StatusRecord;
}

// The DE tableau without its windows: the table of 8 (frmDE8) and the first round of a table of
// 16 (frmDE16) over one bracket descriptor each. Set-up with seeds and byes, the bout flow
// (recording, byes passed at once, the next bout), score corrections, withdrawals, skipping,
// Back, the hand-over from 16 to 8, Make Final with the results file, and the replay that rebuilds
// a restored tableau. It works on the shared tables (CompetitionData().DE, Competition().Fencers)
// and the competition's counts (competition::Counts()); each window mirrors its sheet's model.
namespace kaq::elimination {

class DeTableau {
public:
    // The operator's choice of the results file for a proposed name: a full path, or
    // "CancelAndExit".
    using FileChooser = std::function<QString(const QString& proposedName)>;

    explicit DeTableau(sheets::Prompter& prompter);

    DeSheetModel& Sheet(int tableSize) { return tableSize == 16 ? sheet16_ : sheet8_; }
    const DeSheetModel& Sheet(int tableSize) const { return tableSize == 16 ? sheet16_ : sheet8_; }
    void AttachWindow(int tableSize, sheets::SheetWindow* window);
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // --- set-up ---
    // Chooses the table (16 for more than 8 fencers, 8 otherwise; a restored table of 8 whose
    // table of 16 is all decided takes that table's winners), fills the places with "- Bye" where
    // no fencer stands, and either replays a restored tableau or hands the first bout to the flow.
    void SetUpDETable();
    void ClearDE8Table();
    void ClearDE16Table();
    // The assignment's labels on both tables as the tournament software gave them: referee,
    // start time and tableau.
    void ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau);
    // Both tables, their match boxes and the stage flags (the tables' part of clearing a DE).
    void ClearDEResults();
    // A table of 8 that takes the winners of a decided table of 16.
    bool RoundFinished() const { return roundFinished_; }

    // --- the bout flow ---
    // The bout on the board ended (or, for bout 0 or a bout not finished, is loaded again): its
    // result into the table, byes passed, the next bout on the board and the sheet shown.
    void CompleteBout();
    // The next undecided bout of the round becomes the bout on the strip (the visible sheet's);
    // a begun bout is not skipped.
    void SkipBout();
    // The DE's part of taking fencer `fencer` + 1 out (his record is already marked).
    void RemoveFencer(int fencer);

    // --- the partner strip ---
    // Records a bout fenced on the partner strip and moves its winner on, as a bout fenced here
    // would be; a master left without a bout meanwhile gets its next one, and so does a master whose
    // board held that bout (the board had not begun it, or the result would not be taken). False, changing
    // nothing, unless the bout is open in the table in use with these two fencers and has a
    // winner: a result is never recorded twice.
    bool RecordPartnerResult(const sheets::PartnerBoutResult& result);
    // A master left without a bout (only the partner's was open) loads its next one.
    void ResumeIfIdle();
    // The fenced bouts of the table in use (no bye, no withdrawal), in bout order, each as a
    // partner strip's result.
    std::vector<sheets::PartnerBoutResult> FencedBouts() const;

    // --- score boxes ---
    // The operator changed a score box's text: the bout is decided again from its pair.
    void EditScore(int tableSize, PlaceRef box, const QString& text);
    void ChangeDEScore(int tableSize, int bout, const QString& rightText, const QString& leftText);
    // Locked, or a whole number 0 .. the format's limit.
    bool ScoreAcceptable(int tableSize, PlaceRef box) const;
    // The focus leaves a box: a refused value is named and the focus goes back (false).
    bool LeaveScore(int tableSize, PlaceRef box);
    // The highest score a box takes: 15, 10 (2 periods, youth 10) or 2 (matches won).
    static int ScoreLimit();

    // --- the windows ---
    void Show(int tableSize);
    void Hide(int tableSize);
    bool Visible(int tableSize) const { return Sheet(tableSize).Visible; }
    void Activate(int tableSize);
    void Done(int tableSize);
    // frmDE8's Make Final: false when the results were not written (cancelled or failed) and the
    // DE goes on, and false, doing nothing, while an earlier Make Final waits for its file.
    bool MakeFinal();
    // frmDE16's Finish Round: the winners into the table of 8.
    void FinishRound();
    void SkipButton(int tableSize);
    void Back(int tableSize);
    // The close that follows Back leaves the table of 16 up, as only its Done or Finish Round
    // takes it down: true once after a Back on that table.
    bool TakeSixteenKept();
    void Escape(int tableSize);
    // A double-click on a place: asks, then takes the fencer out of the tableau.
    void Withdraw(int tableSize, PlaceRef place);
    void FiveMinutes();
    // Fencer `fencer` (a number) was renamed: the tableau shows the new name at the next refill.
    void ShowCorrectedName(int fencer);

    // --- the saved status ---
    void CaptureStatus(StatusRecord& status) const;
    void RestoreStatus(const StatusRecord& status);
    int DEBoutCount() const { return boutCount_; }

    // The results file as Make Final writes it.
    QByteArray ResultsText() const;

private:
    int& BoutNumberOf(int tableSize);
    DEBoutRecord* Records(int tableSize);
    std::pair<int, int> Pairing(int tableSize, int bout) const;
    QString NameOf(int fencer) const;
    bool AfterSixteen() const;
    void FillFirstRound(const DeBracket& bracket);
    void ShowColumns(int field);
    void Replay(int tableSize);
    void RecordAndLoad(int tableSize, int left, int right);
    void LoadBout(int tableSize, int winner, bool recorded);
    int NextBout(int tableSize) const;
    // The bout of the table in use out on the partner strip; 0 when none is.
    static int BoutOutOnPartner();
    // A partner strip's handed-out bout is still to fence.
    static bool ServedBoutOpen();
    void MarkBoutOnStrip(int tableSize);
    void Refill(int tableSize);
    bool BoutBegun() const;
    void Focus(int tableSize, DeControl control, PlaceRef box = {});
    void Mirror(int tableSize);
    int Ask(int tableSize, const QString& text, const QString& ok, const QString& cancel, const QString& title);
    bool WriteResults(QString* file, QString* error);
    void ArchiveStatus();

    sheets::Prompter& prompter_;
    DeSheetModel sheet8_;
    DeSheetModel sheet16_;
    sheets::SheetWindow* window8_ = nullptr;
    sheets::SheetWindow* window16_ = nullptr;
    FileChooser chooseFile_;
    std::function<QDateTime()> now_;

    bool roundFinished_ = false;  // DE16RoundFinished
    bool byeAdvancing_ = false;
    bool replaying_ = false;
    bool sixteenKept_ = false;
    bool finalising_ = false;  // Make Final waits for its file's window
    int depth_ = 0;            // bye passes inside a recording call
    int boutRight_ = 0;        // the bout being recorded, then the bout loaded
    int boutLeft_ = 0;
    int lastBout_ = 0;   // LastDEBoutNumber
    // The table of 8's caption names the tableau of the master whose bout this strip served.
    bool tabFromMaster_ = false;
    int boutCount_ = 0;  // DEBoutCount
    int roundDone_ = 0;  // DE16RoundOneDone
    bool activating_ = false;
    bool activationQueued_ = false;
    QObject context_;
};

}  // namespace kaq::elimination
