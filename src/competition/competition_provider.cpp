/*
 * Answers calls on the competition sheets for the competitor entry, its file selectors and the
 * saved counts. The class adds no data of its own: counts and name options sit in Progress(), and
 * the windows are reached through accessor functions. CaptureStatus copies the counts into a
 * status record and RestoreStatus reads them back within bounds. Clearing and restoring end by
 * telling Entry(), so that it can follow.
 */
#include "competition/competition_provider.h"

#include <algorithm>

#include "competition/competition_state.h"
#include "competition/fencer_entry.h"
#include "competition/fencer_entry_window.h"
#include "competition/file_selector.h"
#include "core/kaq_state.h"
#include "core/status_record.h"

namespace kaq::competition {
namespace {

// 16 x 15 / 2 = 120 bouts, the upper bound for the restored pool bout counts.
constexpr int kMostPoolBouts = PoolBoutsOf(16);

std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

QString BoxValue(bool checked) {
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

void CompetitionProvider::PreloadWindows() {
    // The accessors make the windows when called, so the returned pointers are not needed here.
    EntryWindow();
    ExploreIn();
    ExploreOut();
}

void CompetitionProvider::UnloadWindows() {
    DestroySelectors();
    DestroyEntryWindow();
}

void CompetitionProvider::ShowFencerEntry() {
    EntryWindow()->Open();
}

void CompetitionProvider::EntryRowsFromFencers(int) {
    // The rows show the fencer table as it stands, whatever it holds.
    Entry().OfferAllNumbers();
}

void CompetitionProvider::ClearFencerList() {
    CompetitionSheets::ClearFencerList();
    Entry().TablesChanged();
}

void CompetitionProvider::ClearAll() {
    CompetitionSheets::ClearAll();
    // The slots are left empty as every clearing leaves them, and the entry offers no numbers
    // until it is next opened.
    ClearFencerList();
    // The name options outlast a clearing: they are set aside while the rest of Progress() goes
    // back to its defaults.
    const NameOptions names = Progress().Names;
    Progress() = {};
    Progress().Names = names;
    Entry().ListCleared();
}

void CompetitionProvider::ShowChangeTypeCaption(const QString& caption) {
    Entry().ShowChangeTypeCaption(caption);
}

bool CompetitionProvider::FileListFocused() {
    // SelectorsMade() comes first: ExploreIn() and ExploreOut() would make the windows just to
    // answer the question.
    return SelectorsMade() && (ExploreIn()->FileListFocused() || ExploreOut()->FileListFocused());
}

void CompetitionProvider::StepFileTypes() {
    ExploreInWindow* in = ExploreIn();
    switch (in->Kind()) {
    case ReadKind::Both: in->ChooseKind(ReadKind::Lists); break;
    case ReadKind::Lists: in->ChooseKind(ReadKind::PoolFiles); break;
    case ReadKind::PoolFiles: in->ChooseKind(ReadKind::Both); break;
    }
}

void CompetitionProvider::CaptureStatus(StatusRecord& s) {
    const CompetitionProgress& p = Progress();
    // The record takes 16-bit numbers; the counts RestoreStatus lets in, at most 120, fit easily.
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
}

void CompetitionProvider::RestoreStatus(const StatusRecord& s) {
    CompetitionProgress& p = Progress();
    // A count outside what the program writes is brought back within it, so no table is indexed
    // past its end.
    p.PoolSize = std::clamp<int>(s.PoolSize, 0, 16);
    // A stored 500 becomes 120 and a stored -1 becomes 0.
    p.PoolBoutTotal = std::clamp<int>(s.PoolBoutTotal, 0, kMostPoolBouts);
    p.PoolBoutsToGo = std::clamp<int>(s.PoolBoutsToGo, 0, kMostPoolBouts);
    p.CurrentPoolBout = std::clamp<int>(s.CurrentPoolBout, 0, kMostPoolBouts);
    p.BoutListIndex = std::clamp<int>(s.BoutListIndex, 0, kMostPoolBouts);
    // A table size is not moved to the nearest one: 12 becomes 0, which means no table.
    p.DETableSize = s.DETableSize == 8 || s.DETableSize == 16 ? s.DETableSize : 0;
    p.DEFencerCount = std::clamp<int>(s.DEFencerCount, 0, 16);
    p.DE8BoutNumber = std::clamp<int>(s.DE8BoutNumber, 0, 8);
    p.DE16BoutNumber = std::clamp<int>(s.DE16BoutNumber, 0, 9);
    p.FencerListSource = s.FencerListSource;
    // Text other than 1, blanks around it aside, reads as off, an empty field included.
    p.Names.FullNames = s.FullNamesText.trimmed() == QStringLiteral("1");
    p.Names.ReverseNames = s.ReverseNamesText.trimmed() == QStringLiteral("1");
    // Comes last, so that the entry is told once all the values are back.
    Entry().TablesChanged();
}

int CompetitionProvider::DETableSize() {
    return Progress().DETableSize;
}

int CompetitionProvider::PoolBoutsToGo() {
    return Progress().PoolBoutsToGo;
}

int CompetitionProvider::DE8BoutNumber() {
    return Progress().DE8BoutNumber;
}

void InstallCompetitionProvider() {
    // Static, because Install is given only its address and the object must stay alive for the
    // calls that follow.
    static CompetitionProvider provider;
    Provider<CompetitionSheets>::Install(&provider);
}

}  // namespace kaq::competition
