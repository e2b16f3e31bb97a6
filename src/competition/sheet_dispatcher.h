#pragma once

#include "core/competition_sheets.h"

// The competition sheets as the rest of the program reaches them: the competitor entry's part
// (the entry window and the file selectors, Clear List and Clear All, the competition's counts
// and name options in the saved status) is done here; the rest goes to the sheet registered for
// the mode in use (competition/mode_sheet.h), or to every registered sheet where each has a part.
namespace kaq::competition {

class SheetDispatcher : public CompetitionSheets {
public:
    void PreloadWindows() override;
    void UnloadWindows() override;
    bool AnySheetVisible() override;
    void StepFileTypes() override;
    void ShowSheet(CompetitionMode mode) override;
    void HideSheets() override;
    SheetWindows WindowsToRaise() override;
    bool HideSheetsButTeam() override;
    void ShowFencerEntry() override;
    void ShowQuickSetup() override;
    void EntryRowsFromFencers(int count) override;
    bool SetUpRestoredSheet(const StatusFileContent& content) override;

    void ShowCorrectedName(int fencer) override;
    void ShowChangeTypeCaption(const QString& caption) override;
    bool FileListFocused() override;

    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;

    void SetCompetitionMode(CompetitionMode mode) override;
    void ClearAll() override;
    void ClearFencerList() override;
    void ClearResults() override;
    void SetUpNewSheet() override;

    BoutFormat BoutFormatInUse(const FormatOptions& format, int periodCount) override;
    void AnswerBoutReset() override;
    void SkipBout() override;
    UpNextLines UpNext() override;
    int BoutsToGo() override;
    void ShowAssignment(CompetitionMode mode, const QString& referee, const QString& startTime,
                        const QString& tableau) override;
    void ShowSheetForLinkBout() override;
    void AnswerEndAcknowledged() override;
};

// Puts it where the rest of the program reaches the competition sheets (Sheets()). Called once
// from main; the sheets register themselves beside it in any order.
void InstallSheetDispatcher();

}  // namespace kaq::competition
