#pragma once

#include "core/competition_sheets.h"

// The competitor entry's part of the competition sheets: the entry window and the file
// selectors, Clear List and the start of a competition, the competition's counts and name
// options in the saved status. The pool, DE and team subsystems build on it.
namespace kaq::competition {

class CompetitionProvider : public CompetitionSheets {
public:
    // The entry window (which reads the look-up lists) and both file selectors, hidden.
    void PreloadWindows() override;
    void UnloadWindows() override;
    void ShowFencerEntry() override;
    void EntryRowsFromFencers(int count) override;
    void ClearFencerList() override;
    void ClearAll() override;
    void ShowChangeTypeCaption(const QString& caption) override;
    bool FileListFocused() override;
    void StepFileTypes() override;

    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;

    int DETableSize() override;
    int PoolBoutsToGo() override;
    int DE8BoutNumber() override;
};

// Puts it where the rest of the program reaches the competition sheets (Sheets()). Called once
// from main.
void InstallCompetitionProvider();

}  // namespace kaq::competition
