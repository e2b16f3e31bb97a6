#pragma once
#include <QPointer>

#include "competition/competition_provider.h"
#include "pool/pool_sheet.h"
#include "pool/pool_sheet_window.h"

namespace kaq::pool {

// The competition sheets with the pool's: the pool sheet in use (its logic and its window),
// set up, shown, completed, skipped, saved, restored and cleared here; the competitor entry's
// part is the base's, and the other sheets' answer as the interface's defaults do.
class PoolProvider : public competition::CompetitionProvider {
public:
    PoolProvider();
    ~PoolProvider() override;

    PoolSheet& Sheet() { return sheet_; }
    PoolSheetWindow* Window() { return window_; }

    void UnloadWindows() override;
    bool AnySheetVisible() override;
    void ShowPoolSheet() override;
    void HideSheets() override;
    bool HideSheetsButTeam() override;
    void SetUpSheet(CompetitionMode mode) override;
    QWidget* PoolForm() override;
    void ShowCorrectedName(int fencer) override;

    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;

    void ClearAll() override;
    void ClearFencerList() override;
    void ClearBoutResults() override;
    void SetUpPool(int poolSize) override;

    void CompleteBout() override;
    void SkipBout() override;
    UpNextTexts UpNext() override;
    int PoolBoutsToGo() override;

private:
    // The sheet for the pool's size and the screen layout (its window made anew when the
    // layout changes), then the pool's set-up.
    void SetUpPoolSheet();

    MessagePrompter prompter_;
    PoolSheet sheet_;
    QPointer<PoolSheetWindow> window_;
};

// Installs the pool's competition sheets, the competitor entry's with them (the program does this
// once at start-up).
void InstallPoolProvider();

}  // namespace kaq::pool
