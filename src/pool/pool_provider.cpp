#include "pool/pool_provider.h"

#include <QCoreApplication>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/scoreboard_view.h"
#include "pool/bout_order.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet_window.h"
#include "pool/sheet_layout.h"

namespace kaq::pool {

// Before any pool the compact sheet is the one in use.
PoolProvider::PoolProvider() : sheet_(prompter_, Pool8Layout().Rows) {
    window_ = new PoolSheetWindow(sheet_, Pool8Layout());
}

void PoolProvider::SetUpPoolSheet() {
    const SheetLayout& layout = ChooseSheetLayout(Counts().PoolSize, LayoutChoice().RezWidth);
    if (!window_ || &window_->Layout() != &layout) {
        delete window_.data();
        sheet_.SetRows(layout.Rows);
        window_ = new PoolSheetWindow(sheet_, layout);
    }
    sheet_.SetUpPoolBouts();
}

PoolProvider::~PoolProvider() {
    // A window still up once the application has gone is left to the system.
    if (QCoreApplication::instance()) delete window_.data();
}

void PoolProvider::UnloadWindows() {
    delete window_.data();
    CompetitionProvider::UnloadWindows();
}

bool PoolProvider::AnySheetVisible() {
    return sheet_.Model().Visible || CompetitionProvider::AnySheetVisible();
}

void PoolProvider::ShowPoolSheet() {
    // Without a pool (none set up, or made final) there is nothing to show, nor to make final.
    if (Counts().PoolBoutTotal < 1) return;
    sheet_.Show();
}

void PoolProvider::HideSheets() {
    sheet_.Hide();
    CompetitionProvider::HideSheets();
}

bool PoolProvider::HideSheetsButTeam() {
    sheet_.Hide();
    return CompetitionProvider::HideSheetsButTeam();
}

void PoolProvider::SetUpSheet(CompetitionMode mode) {
    if (mode == CompetitionMode::Pool)
        SetUpPoolSheet();
    else
        CompetitionProvider::SetUpSheet(mode);
}

QWidget* PoolProvider::PoolForm() {
    return window_;
}

void PoolProvider::ShowCorrectedName(int fencer) {
    sheet_.ShowCorrectedName(fencer);
    CompetitionProvider::ShowCorrectedName(fencer);
}

void PoolProvider::CaptureStatus(StatusRecord& status) {
    CompetitionProvider::CaptureStatus(status);
    CaptureProgress(status);
}

void PoolProvider::RestoreStatus(const StatusRecord& status) {
    CompetitionProvider::RestoreStatus(status);
    RestoreProgress(status);
}

void PoolProvider::ClearAll() {
    if (engine::View().CrawlRunning()) engine::View().HideUpNextFrame();
    // Every competition's data goes, whichever format the configuration shows.
    sheet_.ClearPool();
    ClearDEResults();
    LoadTeamOrder();
    engine::ClearBoutState();
    if (engine::Bout().SidesFlipped) engine::FlipSides();
    CompetitionProvider::ClearAll();
    Competition().TeamBout = 1;
}

void PoolProvider::ClearFencerList() {
    CompetitionProvider::ClearFencerList();
    // An empty slot keeps no tournament-software id that a received fencer could match.
    for (FencerRecord& fencer : Competition().Fencers) fencer.FTFencerID.clear();
}

void PoolProvider::ClearBoutResults() {
    sheet_.ClearBoutResults();
}

void PoolProvider::SetUpPool(int poolSize) {
    Counts().PoolSize = poolSize;
    Counts().PoolBoutTotal = BoutTotalFor(poolSize);
    SetUpPoolSheet();
}

void PoolProvider::CompleteBout() {
    if (Competition().CompetitionMode == CompetitionMode::Pool)
        sheet_.CompleteBout();
    else
        CompetitionProvider::CompleteBout();
}

void PoolProvider::SkipBout() {
    // The visible sheet decides; an empty list on show stops the command at once.
    if (sheet_.Model().Visible && !sheet_.SkipBout()) return;
    CompetitionProvider::SkipBout();
    FlushKeys();
}

UpNextTexts PoolProvider::UpNext() {
    UpNextTexts texts = CompetitionProvider::UpNext();
    const PoolSheetModel& m = sheet_.Model();
    texts.NextRt = m.NextRt;
    texts.NextLt = m.NextLt;
    texts.HoleRt = m.HoleRt;
    texts.HoleLt = m.HoleLt;
    return texts;
}

int PoolProvider::PoolBoutsToGo() {
    return pool::PoolBoutsToGo();
}

void InstallPoolProvider() {
    static PoolProvider provider;
    Provider<CompetitionSheets>::Install(&provider);
}

}  // namespace kaq::pool
