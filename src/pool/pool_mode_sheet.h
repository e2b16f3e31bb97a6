#pragma once
#include <QPointer>

#include "competition/mode_sheet.h"
#include "pool/pool_sheet.h"
#include "pool/pool_sheet_window.h"

namespace kaq::pool {

// The pool's sheet as the competition sheets' dispatcher reaches it: the pool sheet in use (its
// logic and its window), set up, shown, completed, skipped, saved, restored and cleared here.
class PoolModeSheet : public competition::ModeSheet {
public:
    PoolModeSheet();
    ~PoolModeSheet() override;

    PoolSheet& Sheet() { return sheet_; }
    PoolSheetWindow* Window() { return window_; }

    void Unload() override;
    void SetUpNew() override;
    void TakeRestoredTables(const StatusFileContent& content) override;
    void SetUpRestored() override;
    bool RestoresShownSides() override { return true; }
    bool Begun() override;
    BoutFormat BoutFormatUnder(const FormatOptions& format) override;
    void Show() override;
    void Hide() override;
    bool Visible() override;
    // Its window takes the keys only with more than two fencers in the pool.
    SheetWindows WindowsToRaise() override;
    void CompleteBout() override;
    void AnswerBoutReset(competition::LinkAtReset link) override;
    void SkipBout() override;
    UpNextLines UpNext() override;
    int BoutsToGo() override;
    void ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) override;
    void ShowCorrectedName(int fencer) override;
    void FillFromFencedBouts() override;
    // Match k of the link's list is bout k + 1 of the order: its row, once it has a winner.
    std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables& tables,
                                                        int match) const override;
    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    void Clear() override;
    void ClearResults() override;

private:
    // The sheet for the pool's size and the screen layout (its window made anew when the
    // layout changes), then the pool's set-up.
    void SetUpPoolSheet();

    sheets::MessagePrompter prompter_;
    PoolSheet sheet_;
    QPointer<PoolSheetWindow> window_;
};

// The bout a pool fences, whatever the format.
BoutFormat PoolBoutFormat();

// Registers the pool's sheet for the pool mode (the program does this once at start-up).
void RegisterPoolSheet();

}  // namespace kaq::pool
