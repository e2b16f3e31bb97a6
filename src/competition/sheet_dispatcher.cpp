/*
 * Passes calls on the competition sheets to mode sheets picked in one of three ways: the sheet in
 * use for bout events, the sheet of a given mode for showing and assignments, and the registered
 * set for hiding, clearing and the saved status. A mode without a sheet is an ordinary case, met
 * with no action, an empty answer or a fallback. The state shared with the competitor entry is
 * Counts(): CaptureStatus copies it into the status record, and RestoreStatus reads it back within
 * limits before the sheets restore their own parts. Calls arrive here once InstallSheetDispatcher
 * has run.
 */
#include "competition/sheet_dispatcher.h"

#include <algorithm>

#include "competition/competition_state.h"
#include "competition/fencer_entry.h"
#include "competition/fencer_entry_window.h"
#include "competition/file_selector.h"
#include "competition/mode_sheet.h"
#include "competition/quick_setup.h"
#include "competition/quick_setup_window.h"
#include "competition/strip_competition.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/scoreboard_view.h"

namespace kaq::competition {
namespace {

// The bouts of a pool of 16, the largest pool size RestoreStatus lets in, so it is the ceiling for
// the pool bout counts too.
constexpr int kMostPoolBouts = PoolBoutsOf(16);

// Narrows a count for the status record. The cast checks nothing, so a value has to fit 16 bits to
// come back unchanged.
std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

// The text form of a name option in the status record. RestoreStatus takes "1" as on and any other
// text as off, so the two have to change together.
QString BoxValue(bool checked) {
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

// Every registered sheet, in the modes' order.
template <typename Call>
void ForEachSheet(Call call) {
    for (ModeSheet* sheet : RegisteredSheets()) call(*sheet);
}

}  // namespace

void SheetDispatcher::PreloadWindows() {
    EntryWindow();
    TheQuickSetupWindow();
    ExploreIn();
    ExploreOut();
    ForEachSheet([](ModeSheet& s) { s.Preload(); });
}

void SheetDispatcher::UnloadWindows() {
    ForEachSheet([](ModeSheet& s) { s.Unload(); });
    DestroySelectors();
    DestroyEntryWindow();
}

bool SheetDispatcher::AnySheetVisible() {
    bool visible = false;
    // Once one sheet is visible, the short circuit leaves the later ones unasked.
    ForEachSheet([&](ModeSheet& s) { visible = visible || s.Visible(); });
    return visible;
}

void SheetDispatcher::StepFileTypes() {
    ExploreInWindow* in = ExploreIn();
    // One step round a ring of three, Both to Lists to PoolFiles and back to Both, so three steps
    // end at the kind they began with.
    switch (in->Kind()) {
    case ReadKind::Both: in->ChooseKind(ReadKind::Lists); break;
    case ReadKind::Lists: in->ChooseKind(ReadKind::PoolFiles); break;
    case ReadKind::PoolFiles: in->ChooseKind(ReadKind::Both); break;
    }
}

// A sheet the referee puts up, or a bout's end brings up, stays up: the sheets' close the link
// asked for when the server showed a bout was for the sheet of that moment.
void SheetDispatcher::ShowSheet(CompetitionMode mode) {
    ModeSheet* sheet = SheetFor(mode);
    if (!sheet) return;
    Settings().KeepSheetsUp();
    sheet->Show();
}

void SheetDispatcher::HideSheets() {
    ForEachSheet([](ModeSheet& s) { s.Hide(); });
}

SheetWindows SheetDispatcher::WindowsToRaise() {
    ModeSheet* sheet = SheetInUse();
    return sheet ? sheet->WindowsToRaise() : SheetWindows{};
}

// Hides the sheets except the team's and tells whether the team sheet is up. With no team sheet
// registered the pointer is null, no sheet matches it, and they are all hidden.
bool SheetDispatcher::HideSheetsButTeam() {
    TeamSheet* team = RegisteredTeamSheet();
    ForEachSheet([team](ModeSheet& s) {
        if (&s != team) s.Hide();
    });
    // A team sheet that was not visible is not brought up here; Show is called only on one already
    // up.
    if (!team || !team->Visible()) return false;
    team->Show();
    return true;
}

void SheetDispatcher::ShowFencerEntry() {
    EntryWindow()->Open();
}

void SheetDispatcher::ShowQuickSetup() {
    TheQuickSetup().Show();
}

void SheetDispatcher::EntryRowsFromFencers(int) {
    // The rows show the fencer table as it stands, whatever it holds.
    Entry().OfferAllNumbers();
}

bool SheetDispatcher::SetUpRestoredSheet(const StatusFileContent& content) {
    // The mode comes from the saved status, not from the sheet in use, so the sheet matches the
    // tables in the content.
    ModeSheet* sheet = SheetFor(SavedStatus().CompetitionMode);
    if (!sheet) return CompetitionSheets::SetUpRestoredSheet(content);
    // The tables go in before the set-up, which works on the restored competition. The result
    // tells the caller whether this sheet restores the sides shown on the board.
    sheet->TakeRestoredTables(content);
    sheet->SetUpRestored();
    return sheet->RestoresShownSides();
}

void SheetDispatcher::ShowCorrectedName(int fencer) {
    ForEachSheet([&](ModeSheet& s) { s.ShowCorrectedName(fencer); });
}

void SheetDispatcher::ShowChangeTypeCaption(const QString& caption) {
    Entry().ShowChangeTypeCaption(caption);
    TheQuickSetup().ChangeTypeCaption = caption;
    emit TheQuickSetup().changed();
}

bool SheetDispatcher::FileListFocused() {
    // SelectorsMade is asked first, so a mere question about the focus does not reach for the file
    // windows before they exist.
    return SelectorsMade() && (ExploreIn()->FileListFocused() || ExploreOut()->FileListFocused());
}

// The counterpart of RestoreStatus: a count added here needs its line and its limits there. The
// sheets add their own fields to the same record last.
void SheetDispatcher::CaptureStatus(StatusRecord& s) {
    const CompetitionCounts& p = Counts();
    s.PoolSize = Short(p.PoolSize);
    s.PoolBoutTotal = Short(p.PoolBoutTotal);
    s.PoolBoutsToGo = Short(p.PoolBoutsToGo);
    s.CurrentPoolBout = Short(p.CurrentPoolBout);
    s.BoutListIndex = Short(p.BoutListIndex);
    s.DETableSize = Short(p.DETableSize);
    s.DEFencerCount = Short(p.DEFencerCount);
    s.DE8BoutNumber = Short(p.DE8BoutNumber);
    s.DE16BoutNumber = Short(p.DE16BoutNumber);
    s.FencerListSource = p.FencerListSource;
    s.FullNamesText = BoxValue(p.Names.FullNames);
    s.ReverseNamesText = BoxValue(p.Names.ReverseNames);
    ForEachSheet([&](ModeSheet& sheet) { sheet.CaptureStatus(s); });
}

void SheetDispatcher::RestoreStatus(const StatusRecord& s) {
    CompetitionCounts& p = Counts();
    // A count outside what the program writes is brought back within it, so no table is indexed
    // past its end.
    p.PoolSize = std::clamp<int>(s.PoolSize, 0, 16);
    p.PoolBoutTotal = std::clamp<int>(s.PoolBoutTotal, 0, kMostPoolBouts);
    p.PoolBoutsToGo = std::clamp<int>(s.PoolBoutsToGo, 0, kMostPoolBouts);
    p.CurrentPoolBout = std::clamp<int>(s.CurrentPoolBout, 0, kMostPoolBouts);
    p.BoutListIndex = std::clamp<int>(s.BoutListIndex, 0, kMostPoolBouts);
    // A table size is one of two values, not a range, so it is not clamped: 12 becomes 0, no
    // table, where a clamp to 16 would have kept it. A pool size of 20, by contrast, becomes 16
    // and one of -3 becomes 0.
    p.DETableSize = s.DETableSize == 8 || s.DETableSize == 16 ? s.DETableSize : 0;
    p.DEFencerCount = std::clamp<int>(s.DEFencerCount, 0, 16);
    p.DE8BoutNumber = std::clamp<int>(s.DE8BoutNumber, 0, 8);
    p.DE16BoutNumber = std::clamp<int>(s.DE16BoutNumber, 0, 9);
    p.FencerListSource = s.FencerListSource;
    // Spaces round the stored text do not matter: " 1 " turns the option on, while "0", an empty
    // text or "True" leaves it off.
    p.Names.FullNames = s.FullNamesText.trimmed() == QStringLiteral("1");
    p.Names.ReverseNames = s.ReverseNamesText.trimmed() == QStringLiteral("1");
    Entry().TablesChanged();
    // The sheets come last, so that the shared counts they may read are already within their
    // limits.
    ForEachSheet([&](ModeSheet& sheet) { sheet.RestoreStatus(s); });
}

void SheetDispatcher::SetCompetitionMode(CompetitionMode mode) {
    // The namespace is needed: without it the name would find this member function, which would
    // call itself without end.
    competition::SetCompetitionMode(mode);
}

void SheetDispatcher::ClearAll() {
    if (engine::View().CrawlRunning()) engine::View().HideUpNextFrame();
    // Every competition's data goes, whichever format the configuration shows.
    ForEachSheet([](ModeSheet& s) { s.Clear(); });
    // The clearing above took the team sheet's data with it, so the team order is loaded after it,
    // not before.
    if (TeamSheet* team = RegisteredTeamSheet()) team->LoadTeamOrder();
    engine::ClearBoutState();
    // The sides are put back only when they are flipped, since FlipSides is a toggle and would
    // otherwise flip them.
    if (engine::Bout().SidesFlipped) engine::FlipSides();
    CompetitionSheets::ClearAll();
    // The slots are left empty as every clearing leaves them, and the entry offers no numbers
    // until it is next opened.
    ClearFencerList();
    // The name options live in the same structure as the counts. They are the operator's choice,
    // not competition data, so they are carried over the reset.
    const NameOptions names = Counts().Names;
    Counts() = {};
    Counts().Names = names;
    Entry().ListCleared();
}

void SheetDispatcher::ClearFencerList() {
    // The base empties the list first; the entry is told afterwards, so it finds the tables
    // already changed.
    CompetitionSheets::ClearFencerList();
    Entry().TablesChanged();
}

void SheetDispatcher::ClearResults() {
    CompetitionSheets::ClearResults();
    ForEachSheet([](ModeSheet& s) { s.ClearResults(); });
    if (TeamSheet* team = RegisteredTeamSheet()) team->LoadTeamOrder();
}

void SheetDispatcher::SetUpNewSheet() {
    if (ModeSheet* sheet = SheetInUse()) sheet->SetUpNew();
}

BoutFormat SheetDispatcher::BoutFormatInUse(const FormatOptions& format, int periodCount) {
    ModeSheet* sheet = SheetInUse();
    // The period count matters only to the fallback; a sheet decides from the format alone.
    return sheet ? sheet->BoutFormatUnder(format) : CompetitionSheets::BoutFormatInUse(format, periodCount);
}

// Answers the reset of a bout in a fixed order: the board moves on, the link hears of the end if
// it has a bout, and the sheet acts last, knowing which of the three link cases applied. Without a
// sheet in use nothing is sent.
void SheetDispatcher::AnswerBoutReset() {
    ModeSheet* sheet = SheetInUse();
    if (!sheet) return;
    Settings().KeepSheetsUp();
    sheet->MoveBoardOn();
    // A link waiting for its next assignment has no bout to hear the end of.
    const LinkAtReset link = !Link().On()                    ? LinkAtReset::Off
                             : Link().WaitingForAssignment() ? LinkAtReset::Waiting
                                                             : LinkAtReset::Told;
    // With the link on and a bout assigned the case is Told, and only then is the auto-end timer
    // stopped and the end sent. Off and Waiting go straight to the sheet.
    if (link == LinkAtReset::Told) {
        Settings().StopAutoEndTimer();
        Link().SendInfo('E');
    }
    sheet->AnswerBoutReset(link);
}

void SheetDispatcher::SkipBout() {
    if (ModeSheet* sheet = SheetInUse())
        sheet->SkipBout();
    else
        FlushKeys();
}

UpNextLines SheetDispatcher::UpNext() {
    ModeSheet* sheet = SheetInUse();
    return sheet ? sheet->UpNext() : UpNextLines{};
}

int SheetDispatcher::BoutsToGo() {
    ModeSheet* sheet = SheetInUse();
    // No sheet gives 0, which a caller cannot tell from a sheet with no bouts left.
    return sheet ? sheet->BoutsToGo() : 0;
}

void SheetDispatcher::ShowAssignment(CompetitionMode mode, const QString& referee, const QString& startTime,
                                     const QString& tableau) {
    // The sheet is found by the mode passed in, which need not be the mode in use.
    if (ModeSheet* sheet = SheetFor(mode)) sheet->ShowAssignment(referee, startTime, tableau);
}

void SheetDispatcher::ShowSheetForLinkBout() {
    if (ModeSheet* sheet = SheetInUse()) sheet->ShowSheetForLinkBout();
}

void SheetDispatcher::AnswerEndAcknowledged() {
    if (ModeSheet* sheet = SheetInUse()) sheet->AnswerEndAcknowledged();
}

void InstallSheetDispatcher() {
    // A static object lives until the program ends, so the pointer handed to the provider stays
    // valid; a second call would install the same object again.
    static SheetDispatcher dispatcher;
    Provider<CompetitionSheets>::Install(&dispatcher);
}

}  // namespace kaq::competition
