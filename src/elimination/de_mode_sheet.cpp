#include "elimination/de_mode_sheet.h"

#include <QCoreApplication>

#include "competition/competition_state.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "engine/bout_setters.h"

namespace kaq::elimination {

DeModeSheet::DeModeSheet() : tableau_(prompter_) {}

DeModeSheet::~DeModeSheet() {
    // A window still up once the application has gone is left to the system.
    if (QCoreApplication::instance()) Unload();
}

int DeModeSheet::InUse() const {
    return competition::Counts().DETableSize == 16 ? 16 : 8;
}

void DeModeSheet::Preload() {
    if (!window8_) window8_ = new DeSheetWindow(tableau_, 8);
    if (!window16_) window16_ = new DeSheetWindow(tableau_, 16);
}

void DeModeSheet::Unload() {
    delete window8_.data();
    delete window16_.data();
}

// A new DE of the fencers entered, whichever caller starts it: the counts and tables of an
// earlier DE do not carry over.
void DeModeSheet::SetUpNew() {
    Preload();
    auto& p = competition::Counts();
    p.DEFencerCount = Competition().FencerCount;
    p.DETableSize = p.DEFencerCount > 8 ? 16 : 8;
    p.DE8BoutNumber = p.DE16BoutNumber = 0;
    // A partner strip fences only the final of the two fencers it was handed.
    if (DoubleStripLink().Serving()) p.DE8BoutNumber = 8;
    tableau_.ClearDEResults();
    tableau_.SetUpDETable();
}

void TakeRestoredDETables(const StatusFileContent& content) {
    CompetitionData().DE = content.DE;
    engine::RestoreBestOf3Scores(content.DE.BestOf3Scores);
}

std::optional<competition::RecordedResult> DeModeSheet::ResultOf(const competition::RecordedTables& tables,
                                                                 int match) const {
    const DEBoutRecord& bout = tables.DE.DE8Bouts[kImportedFinal];
    if (match != 0 || !Decided(bout)) return std::nullopt;
    return competition::RecordedResult{tables.IdOf(Get(bout, RightFencer)),
                                       tables.IdOf(Get(bout, LeftFencer)),
                                       Get(bout, RightScore),
                                       Get(bout, LeftScore),
                                       Get(bout, RightWon) != 0,
                                       Get(bout, LeftWon) != 0};
}

void DeModeSheet::TakeRestoredTables(const StatusFileContent& content) {
    TakeRestoredDETables(content);
}

BoutFormat DeModeSheet::BoutFormatUnder(const FormatOptions& format) {
    return DeBoutFormat(format);
}

BoutFormat DeBoutFormat(const FormatOptions& format) {
    // Best of three has no P-cards and no rest, its matches standing for the periods; every timed
    // format has both. Choosing one period chooses the best of three, so the keys choose two or
    // three; the priority minute stays past the last period.
    const bool bestOf3 = format.De == DeFormat::BestOf3;
    const ClockRules clock{.HalfTimeBreak = true,
                           .RestBetweenPeriods = !bestOf3,
                           .BestOf3Matches = bestOf3,
                           .PriorityMinutePastLastPeriod = true,
                           .AutoEnd = true,
                           .PeriodKeys = {false, true, true},
                           .ChoosingOnePeriod = OnePeriodChoice::BestOf3,
                           .YouthTenOption = true};
    switch (format.De) {
    case DeFormat::ThreePeriods: return {BoutType::DeThreePeriods, true, clock};
    case DeFormat::TwoPeriods: return {BoutType::DeTwoPeriods, true, clock};
    case DeFormat::Youth10: return {BoutType::DeYouth10, true, clock};
    case DeFormat::BestOf3: return {BoutType::DeBestOf3, false, clock};
    }
    return {BoutType::DeThreePeriods, true, clock};
}

bool DeModeSheet::Begun() {
    const auto& p = competition::Counts();
    return (p.DETableSize == 16 && p.DE16BoutNumber > 1) || (p.DETableSize == 8 && p.DE8BoutNumber > 1);
}

void DeModeSheet::SetUpRestored() {
    Preload();
    tableau_.SetUpDETable();
}

void DeModeSheet::Show() {
    if (competition::Counts().DETableSize != 8 && competition::Counts().DETableSize != 16) return;
    Preload();
    tableau_.Show(InUse());
}

void DeModeSheet::Hide() {
    tableau_.Hide(8);
    if (!tableau_.TakeSixteenKept()) tableau_.Hide(16);
}

bool DeModeSheet::Visible() {
    return tableau_.Visible(8) || tableau_.Visible(16);
}

SheetWindows DeModeSheet::WindowsToRaise() {
    SheetWindows raised;
    if (Competition().FencerCount > 1) raised.Windows.push_back(window8_);
    raised.Windows.push_back(window16_);
    return raised;
}

void DeModeSheet::CompleteBout() {
    tableau_.CompleteBout();
}

void DeModeSheet::AnswerBoutReset(competition::LinkAtReset link) {
    // The tournament software decides when the tableau goes on: a link waiting to assign the next
    // bout keeps this one.
    if (link == competition::LinkAtReset::Waiting) return;
    if (link == competition::LinkAtReset::Told) {
        CompleteBout();
        return;
    }
    const auto& p = competition::Counts();
    const bool open = InUse() == 16 ? p.DE16BoutNumber < 9 : p.DE8BoutNumber < 8;
    if (open) CompleteBout();
}

void DeModeSheet::SkipBout() {
    tableau_.SkipBout();
}

int DeModeSheet::BoutsToGo() {
    const auto& p = competition::Counts();
    return InUse() == 16 ? 24 - p.DE16BoutNumber : 8 - p.DE8BoutNumber;
}

void DeModeSheet::ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) {
    tableau_.ShowAssignment(referee, startTime, tableau);
}

void DeModeSheet::ShowCorrectedName(int fencer) {
    tableau_.ShowCorrectedName(fencer);
}

void DeModeSheet::CaptureStatus(StatusRecord& status) {
    tableau_.CaptureStatus(status);
}

void DeModeSheet::RestoreStatus(const StatusRecord& status) {
    tableau_.RestoreStatus(status);
}

void DeModeSheet::Clear() {
    tableau_.ClearDEResults();
    tableau_.ClearDE8Table();
    tableau_.ClearDE16Table();
    tableau_.Hide(8);
    tableau_.Hide(16);
}

void DeModeSheet::ClearResults() {
    tableau_.ClearDEResults();
}

void RegisterDESheet() {
    static DeModeSheet sheet;
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, &sheet);
}

}  // namespace kaq::elimination
