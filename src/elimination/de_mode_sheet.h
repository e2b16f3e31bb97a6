#pragma once
#include <QPointer>

#include "competition/mode_sheet.h"
#include "elimination/de_sheet_window.h"
#include "elimination/de_tableau.h"

namespace kaq::elimination {

// The DE's sheet as the competition sheets' dispatcher reaches it: the tableau with its two
// windows (frmDE8 and frmDE16), set up, shown, completed, skipped, saved, restored and cleared
// here.
class DeModeSheet : public competition::ModeSheet {
public:
    DeModeSheet();
    ~DeModeSheet() override;

    DeTableau& Tableau() { return tableau_; }

    void Preload() override;
    void Unload() override;
    void SetUpNew() override;
    void TakeRestoredTables(const StatusFileContent& content) override;
    void SetUpRestored() override;
    bool RestoresShownSides() override { return true; }
    bool Begun() override;
    BoutFormat BoutFormatUnder(const FormatOptions& format) override;
    // The window of the table in use.
    void Show() override;
    // Both sheets; after a Back on the table of 16 its sheet stays up (its Done takes it down).
    void Hide() override;
    bool Visible() override;
    // The table of 8 when more than one fencer is in, then the table of 16.
    SheetWindows WindowsToRaise() override;
    void CompleteBout() override;
    void AnswerBoutReset(competition::LinkAtReset link) override;
    void SkipBout() override;
    int BoutsToGo() override;
    void ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) override;
    void ShowCorrectedName(int fencer) override;
    // The link's one match is the imported bout of the table of 8, once it is decided.
    std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables& tables,
                                                        int match) const override;
    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    void Clear() override;
    void ClearResults() override;

private:
    int InUse() const;

    sheets::MessagePrompter prompter_;
    DeTableau tableau_;
    QPointer<DeSheetWindow> window8_;
    QPointer<DeSheetWindow> window16_;
};

// The bout a DE fences under `format`.
BoutFormat DeBoutFormat(const FormatOptions& format);

// A restored DE's tables, from its status file.
void TakeRestoredDETables(const StatusFileContent& content);

// Registers the DE's sheet for the DE mode (the program does this once at start-up).
void RegisterDESheet();

}  // namespace kaq::elimination
