#include "competition/fencer_entry.h"

#include <QFile>

#include "board/board_procedures.h"
#include "board/window_focus.h"
#include "competition/competition_state.h"
#include "competition/competitor_list.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "competition/mode_sheet.h"
#include "competition/name_format.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/clock_rules.h"
#include "engine/scoreboard_view.h"
#include "platform/untraced.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/picture_sync.h"

namespace kaq::competition {
namespace {

const QString kFtSource = QStringLiteral("FT");
const QString kOwnSource = QStringLiteral("KAQ");

// The competition options (pool, DE, team and the two team formats) can be chosen again.
void UnlockFormatOptions() {
    settings::CompetitionFormat& f = settings::TheFormat();
    using settings::FormatOption;
    for (FormatOption o :
         {FormatOption::Pool, FormatOption::DE, FormatOption::Team, FormatOption::Relay, FormatOption::NineBouts})
        f.SetEnabled(o, true);
}

// The link-mode boxes "Local" and "FT<>KAQ" can be chosen again.
void UnlockLinkModes() {
    settings::ConfigScreen& config = settings::TheConfigScreen();
    config.LocalControlEnabled = true;
    config.UseCyranoEnabled = true;
    emit config.changed();
}

// The board's Reset/Next button reads "Reset" and the three period options can be chosen: no
// competition bout waits.
void BoardBackToSingleBouts() {
    engine::EnablePeriodOptions(true, true, true);
    engine::SetResetCaption(QStringLiteral("Reset"));
}

// Every competition's tables and counters, whichever format the configuration shows: a stale
// tableau or team match must not outlive the list it was made from.
void ClearCompetitionData() {
    CompetitionCounts& p = Counts();
    p.PoolSize = p.PoolBoutTotal = p.PoolBoutsToGo = p.CurrentPoolBout = p.BoutListIndex = 0;
    p.DETableSize = p.DEFencerCount = p.DE8BoutNumber = p.DE16BoutNumber = 0;
    CompetitionData().Pool.PoolBoutOrder = {};
    CompetitionData().Team.TeamBouts = {};
    Competition().TeamBout = 0;
    Sheets().ClearResults();
}

const EventType* EventTypeOf(BoutType boutType) {
    for (const EventType& type : EventTypes())
        if (type.boutType == boutType) return &type;
    return nullptr;
}

FormatOptions WithEventType(FormatOptions format, const EventType& type) {
    format.Kind = type.kind;
    if (type.kind == FormatKind::DirectElimination) format.De = type.de;
    if (type.kind == FormatKind::Team) format.Team = type.team;
    return format;
}

}  // namespace

// --- event types ---

const std::array<EventType, 7>& EventTypes() {
    static const std::array<EventType, 7> types = {{
        {BoutType::Pool, CompetitionMode::Pool, FormatKind::Pool, DeFormat::ThreePeriods, TeamFormat::Relay},
        {BoutType::DeThreePeriods, CompetitionMode::DirectElimination, FormatKind::DirectElimination,
         DeFormat::ThreePeriods, TeamFormat::Relay},
        {BoutType::DeTwoPeriods, CompetitionMode::DirectElimination, FormatKind::DirectElimination,
         DeFormat::TwoPeriods, TeamFormat::Relay},
        {BoutType::DeBestOf3, CompetitionMode::DirectElimination, FormatKind::DirectElimination, DeFormat::BestOf3,
         TeamFormat::Relay},
        {BoutType::DeYouth10, CompetitionMode::DirectElimination, FormatKind::DirectElimination, DeFormat::Youth10,
         TeamFormat::Relay},
        {BoutType::TeamRelay, CompetitionMode::Team, FormatKind::Team, DeFormat::ThreePeriods, TeamFormat::Relay},
        {BoutType::TeamNineBouts, CompetitionMode::Team, FormatKind::Team, DeFormat::ThreePeriods,
         TeamFormat::NineBouts},
    }};
    return types;
}

bool CompetitionRunning() {
    return Competition().CompetitionMode != CompetitionMode::SingleBout && Competition().FencerCount > 0;
}

bool CompetitionBegun(CompetitionMode mode) {
    if (engine::Bout().ScoreLeft != 0 || engine::Bout().ScoreRight != 0) return true;
    if (engine::Clock().TimeLeftMs != static_cast<std::int64_t>(engine::Clock().ClockResetSecs) * 1000) return true;
    ModeSheet* sheet = SheetFor(mode);
    return sheet && sheet->Begun();
}

// --- rows ---

bool FencerEntry::RowFilled(int row) const {
    const QString& name = Competition().Fencers.at(row).DisplayName;
    return !name.isEmpty() && name != kNamePlaceholder;
}

QString FencerEntry::RowName(int row) const {
    return RowFilled(row) ? Competition().Fencers.at(row).DisplayName : kNamePlaceholder;
}

QString FencerEntry::RowClub(int row) const {
    return RowFilled(row) ? Competition().Fencers.at(row).ClubName : kClubPlaceholder;
}

QString FencerEntry::RowCountry(int row) const {
    if (!RowFilled(row)) return kCountryPlaceholder;
    const QString& code = Competition().Fencers.at(row).CountryCode;
    const int listed = FindCountry(Lookups(), code, Qt::CaseSensitive);
    return listed >= 0 ? Lookups().Countries[listed].CountryName : code;
}

bool FencerEntry::RemoveEnabled(int row) const {
    return removeOn_ && RowFilled(row);
}

int FencerEntry::FirstEmptyRow(int rows) const {
    for (int row = 0; row < std::min(rows, kRows); ++row)
        if (!RowFilled(row)) return row;
    return -1;
}

QString FencerEntry::TakeFocusRequest() {
    QString request = focusRequest_;
    focusRequest_.clear();
    return request;
}

void FencerEntry::Notify() {
    emit Changed();
}

// --- the boxes ---

void FencerEntry::ChooseNumber(int item) {
    if (item < 0 || item >= numbers_.size()) return;
    numberItem_ = item;
    const int n = numbers_[item].toInt();
    if (n < 1 || n > kRows) return;
    selectedNumber_ = n;
    currentTab_ = n > 8 ? 2 : 1;
    const FencerRecord& f = Competition().Fencers[n - 1];
    SetBox(club_, f.ClubName);
    TypeCountry(f.CountryCode);
    SetBox(name_, f.DisplayName);
    // Texts set by the program choose their list items as the operator's leaving a box does, so
    // a correction keeps the club and country the entry had.
    Leave(club_, ClubItems(Lookups()));
    Leave(country_, CountryItems(Lookups()));
    Leave(name_, Lookups().NameItems);
    Notify();
}

void FencerEntry::ChooseFencerNumber(int number) {
    const int item = static_cast<int>(numbers_.indexOf(QString::number(number)));
    if (item >= 0) ChooseNumber(item);
}

void FencerEntry::ChooseTab(int tab) {
    if (tab != 1 && tab != 2) return;
    currentTab_ = tab;
    Notify();
}

void FencerEntry::SetBox(LookupBox& box, const QString& text) {
    box.Text = text;
    box.Item = -1;
}

void FencerEntry::Leave(LookupBox& box, const QStringList& items) {
    const qsizetype item = items.indexOf(box.Text);
    if (item >= 0) box.Item = static_cast<int>(item);
}

void FencerEntry::TypeName(const QString& text) {
    SetBox(name_, text);
}

void FencerEntry::TypeClub(const QString& text) {
    SetBox(club_, text);
}

void FencerEntry::TypeCountry(const QString& text) {
    SetBox(country_, text);
    if (text.size() != 3) return;
    const int row = FindCountry(Lookups(), text, Qt::CaseInsensitive);
    if (row < 0) return;
    country_ = {Lookups().Countries[row].CountryName, row};
    focusRequest_ = QStringLiteral("cboCountry");
    Notify();
}

void FencerEntry::PickName(int item) {
    if (item >= 0 && item < Lookups().NameItems.size()) name_ = {Lookups().NameItems[item], item};
}

void FencerEntry::PickClub(int item) {
    if (item >= 0 && item < static_cast<int>(Lookups().Clubs.size())) club_ = {Lookups().Clubs[item].ClubName, item};
}

void FencerEntry::PickCountry(int item) {
    if (item >= 0 && item < static_cast<int>(Lookups().Countries.size()))
        country_ = {Lookups().Countries[item].CountryName, item};
}

void FencerEntry::LeaveName() {
    Leave(name_, Lookups().NameItems);
}

void FencerEntry::LeaveClub() {
    Leave(club_, ClubItems(Lookups()));
}

void FencerEntry::LeaveCountry() {
    Leave(country_, CountryItems(Lookups()));
}

void FencerEntry::PlaceholderBoxes() {
    name_ = {kNamePlaceholder, -1};
    club_ = {kClubPlaceholder, -1};
    country_ = {kCountryPlaceholder, -1};
}

void FencerEntry::SetFullNames(bool on) {
    Counts().Names.FullNames = on;
    Notify();
}

void FencerEntry::SetReverseNames(bool on) {
    Counts().Names.ReverseNames = on;
    Notify();
}

// --- Add, editing and removal ---

bool FencerEntry::Add() {
    if (numberItem_ < 0) return false;
    const int n = numbers_[numberItem_].toInt();
    if (n < 1 || n > kRows) return false;
    selectedNumber_ = n;
    const TypedName typed = SplitTypedName(name_.Text);
    const NameOptions& options = Counts().Names;
    const QString display = EntryDisplayName(typed.Last, typed.First, options);
    // The empty-row placeholder is no name: stored, it would make the row look empty and end up
    // in the name list.
    if (name_.Text.trimmed() == kNamePlaceholder || display.isEmpty()) {
        ShowMessage(QStringLiteral("Type the fencer's name, or choose it from the list, before pressing Add."),
                    QString(), QStringLiteral(" "), QStringLiteral("No Name"));
        focusRequest_ = QStringLiteral("cboName");
        Notify();
        return false;
    }

    FencerRecord& f = Competition().Fencers[n - 1];
    f.DisplayName = display;
    f.LastName = typed.Last;
    f.FirstName = typed.First;
    f.MiddleName = typed.Middle;
    // A new name typed in the initial style joins the name list; one picked from it is there.
    if (!options.FullNames && !typed.Last.isEmpty() && name_.Item < 0) {
        const NameRecord name{typed.Last, typed.First, typed.Middle};
        if (FindName(Lookups(), name) < 0) AddName(Lookups(), name, TypedNameItem(name));
    }
    if (name_.Item >= 0 && name_.Item < static_cast<int>(Lookups().FencerNames.size())) {
        const NameRecord& listed = Lookups().FencerNames[name_.Item];
        f.LastName = listed.LastName;
        f.FirstName = listed.FirstName;
        f.MiddleName = listed.MiddleName;
    }
    // A country not chosen from the list leaves none: an old flag must not stay with a new name.
    f.CountryCode.clear();
    f.FlagName.clear();
    if (country_.Item >= 0 && country_.Item < static_cast<int>(Lookups().Countries.size())) {
        f.CountryCode = Lookups().Countries[country_.Item].CountryCode;
        f.FlagName = Lookups().Countries[country_.Item].FlagName;
    }
    f.ClubAbbrev.clear();
    if (club_.Item >= 0 && club_.Item < static_cast<int>(Lookups().Clubs.size())) {
        f.ClubName = Lookups().Clubs[club_.Item].ClubName;
        f.ClubAbbrev = Lookups().Clubs[club_.Item].ClubAbbrev;
    } else {
        f.ClubName = club_.Text.trimmed() == kClubPlaceholder ? QString() : club_.Text.trimmed();
    }
    f.Withdrawn = 0;
    f.BlackCard = 0;
    PlaceholderBoxes();

    if (!editing_) {
        const int empty = FirstEmptyRow();
        if (empty >= 0) ChooseFencerNumber(empty + 1);
        focusRequest_ = QStringLiteral("cboName");
        Notify();
        return true;
    }
    Sheets().ShowCorrectedName(n);
    const board::FencerDisplayState& shown = board::FencerDisplay();
    engine::View().ShowFencers(shown.ShownRightFencer, shown.ShownLeftFencer);
    editing_ = false;
    boxesOn_ = false;
    focusRequest_ = QStringLiteral("cmdDone");
    Notify();
    return true;
}

void FencerEntry::EnableEditing() {
    editing_ = true;
    SetInputEnabled(true);
    removeOn_ = false;
    numbers_.clear();
    numberItem_ = -1;
    for (int row = 0; row < kRows; ++row)
        if (RowFilled(row)) numbers_ << QString::number(row + 1);
    loadListOn_ = false;
    ChooseNumber(0);
    focusRequest_ = QStringLiteral("cboFencerNum");
    Notify();
}

void FencerEntry::PickRow(int row) {
    if (!editing_ || row < 0 || row >= kRows) return;
    ChooseFencerNumber(row + 1);
}

void FencerEntry::RemoveRow(int row) {
    if (row < 0 || row >= kRows) return;
    EmptyFencerSlot(Competition().Fencers[row]);
    const int empty = FirstEmptyRow();
    if (empty >= 0) ChooseFencerNumber(empty + 1);
    Notify();
}

void FencerEntry::SetInputEnabled(bool enabled) {
    removeOn_ = enabled;
    inputOn_ = enabled;
    boxesOn_ = enabled;
    loadListOn_ = enabled;
    Notify();
}

// --- Clear List ---

void FencerEntry::ClearList() {
    Competition().FencerCount = 0;
    UnlockFormatOptions();
    UnlockLinkModes();
    SetInputEnabled(true);
    editing_ = false;
    enableEditOn_ = false;
    Sheets().ClearFencerList();
    OfferAllNumbers();
    ChooseNumber(0);
    PlaceholderBoxes();

    ClearCompetitionData();
    engine::View().ShowFencers(0, 0);
    BoardBackToSingleBouts();
    // The bout on the board is reset with the competition's mode still set, and the files that
    // reset writes go with the rest.
    engine::ResetBout();
    for (const QString& name : {kUndoFile, kStatusFile, kBoutStatusFile}) DeleteFileAnyCase(DataFolderPath(), name);
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    engine::ForgetUnreset();
    focusRequest_ = QStringLiteral("frmFencerDataInput");
    Notify();
}

// --- the event type, Done and Cancel ---

void FencerEntry::ChangeType() {
    Competition().CompetitionMode = settings::StepEventType(ModeOf(Settings().Format().Kind));
    engine::SetPeriods();
    focusRequest_ = QStringLiteral("frmFencerDataInput");
    Notify();
}

bool FencerEntry::FocusOtherWindows() const {
    const DialogFlags& flags = BoardFocus().Flags;
    if (!flags.SoundSettingsOpen && !flags.TimeDefaultsOpen) return false;
    for (const auto& [open, name] :
         {std::pair{flags.SoundSettingsOpen, "frmSoundGamePad"}, std::pair{flags.TimeDefaultsOpen, "frmTimeDefaults"}})
        if (open)
            if (QWidget* window = board::FindWindow(QLatin1String(name))) board::GiveFocus(window);
    return true;
}

void FencerEntry::Close() {
    if (FocusOtherWindows()) return;
    shown_ = false;
    BoardFocus().Flags.SheetOpen = false;
    if (Competition().FencerCount == 0) {
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        engine::SetBoutFormat();
    }
    StartMainAppTimer();
    // The photos and logos of the fencers just entered are fetched a few seconds later.
    settings::RequestPictureSync();
    Notify();
}

void FencerEntry::RefuseStart(CompetitionMode mode) {
    struct Refusal {
        CompetitionMode mode;
        const char* text;
        const char* title;
    };
    static constexpr Refusal kRefusals[] = {
        {CompetitionMode::Pool, "You need at least 2 fencers to form a pool.", "Enter more fencers"},
        {CompetitionMode::DirectElimination, "You need at least 2 fencers for a DE.", "Need at least 2 fencers"},
        {CompetitionMode::Team, "You need at least 6 fencers for 2 teams.", "Not Enough Fencers"},
    };
    // Done has put the refused mode on the strip. A match fenced in rounds has its board on one
    // period, and the single bouts it goes back to start from there.
    const bool rounds = engine::ClockRulesInUse().BoutIsOneRound;
    SetInputEnabled(true);
    for (const Refusal& r : kRefusals) {
        if (r.mode != mode) continue;
        if (ShowMessage(QLatin1String(r.text), QString(), QString(), QLatin1String(r.title), true) == 1) return;
    }
    FlushKeys();
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    Competition().FencerCount = 0;
    if (rounds) engine::SelectPeriodOption(1);
    UnlockFormatOptions();
    BoardBackToSingleBouts();
    Close();
}

void FencerEntry::Done() {
    const CompetitionMode mode = ModeOf(Settings().Format().Kind);
    SetInputEnabled(false);
    editing_ = false;
    enableEditOn_ = true;

    int count = 0;
    int lastRow = 0;
    for (int row = 0; row < kRows; ++row) {
        if (!RowFilled(row)) continue;
        ++count;
        lastRow = row + 1;
    }
    // A running competition keeps its counts: its bouts still to fence are not the full pool.
    if (count > 0 && CompetitionBegun(mode)) {
        SetCompetitionMode(mode);
        Close();
        return;
    }
    const int poolSize = count > 0 ? lastRow : Counts().PoolSize;
    StripCompetition start{.Mode = count > 0 ? mode : CompetitionMode::SingleBout,
                           .FencerCount = count,
                           .Counts = {.PoolSize = poolSize,
                                      .PoolBoutTotal = PoolBoutsOf(poolSize),
                                      .PoolBoutsToGo = PoolBoutsOf(poolSize)},
                           .Board = BoardStep::None};
    if (count == 0) {
        PutCompetitionOnStrip(start);
        FlushKeys();
        shown_ = false;
        BoardBackToSingleBouts();
        UnlockFormatOptions();
        engine::SetPeriods();
        FlushKeys();
        Close();
        return;
    }
    int minimum = kPoolMinimum;
    if (mode == CompetitionMode::DirectElimination) {
        // Worked out at every start, so a start refused for too few fencers does not fix them.
        start.Counts.DEFencerCount = count;
        start.Counts.DETableSize = count <= 8 ? 8 : 16;
        minimum = kDEMinimum;
    }
    if (mode == CompetitionMode::Team) minimum = kTeamMinimum;
    if (count < minimum) {
        // The mode and the counts stand while the operator enters more fencers; no sheet yet.
        PutCompetitionOnStrip(start);
        RefuseStart(mode);
        return;
    }
    FlushKeys();
    shown_ = false;
    Notify();
    start.Board = BoardStep::Periods;
    start.SetUpSheet = true;
    PutCompetitionOnStrip(start);
    Close();
}

void FencerEntry::Cancel() {
    ClearList();
    FlushKeys();
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    BoardBackToSingleBouts();
    UnlockFormatOptions();
    if (FocusOtherWindows()) return;
    engine::SetPeriods();
    shown_ = false;
    BoardFocus().Flags.SheetOpen = false;
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    engine::SetBoutFormat();
    StartMainAppTimer();
    Notify();
}

// --- the window coming up ---

void FencerEntry::Open() {
    shown_ = true;
    selectedNumber_ = 1;
    BoardFocus().Flags.SheetOpen = true;
    BoardFocus().BoardActive = false;
    focusRequest_ = QStringLiteral("cmdDone");
    if ((!numbers_.isEmpty() && Competition().CompetitionMode != CompetitionMode::SingleBout) ||
        Competition().FencerCount > 0) {
        const int empty = FirstEmptyRow(Counts().PoolSize);
        if (empty >= 0) ChooseFencerNumber(empty + 1);
    } else {
        ClearList();
        focusRequest_ = QStringLiteral("cmdDone");
    }
    saveListOn_ = true;
    Competition().CompetitionMode = ModeOf(Settings().Format().Kind);
    engine::SetBoutFormat();
    enableEditOn_ = Competition().CompetitionMode != CompetitionMode::SingleBout && Competition().FencerCount != 0;
    Notify();
}

void FencerEntry::ShowChangeTypeCaption(const QString& caption) {
    changeTypeCaption_ = caption;
    Notify();
}

void FencerEntry::TablesChanged() {
    Notify();
}

void FencerEntry::OfferAllNumbers() {
    numbers_.clear();
    for (int n = 1; n <= kRows; ++n) numbers_ << QString::number(n);
    numberItem_ = -1;
    Notify();
}

void FencerEntry::ListCleared() {
    editing_ = false;
    enableEditOn_ = false;
    numbers_.clear();
    numberItem_ = -1;
    PlaceholderBoxes();
    SetInputEnabled(true);
}

KAQ_UNTRACED void FencerEntry::Reset() {
    numbers_.clear();
    numberItem_ = -1;
    name_ = club_ = country_ = {};
    editing_ = false;
    inputOn_ = boxesOn_ = removeOn_ = loadListOn_ = saveListOn_ = true;
    enableEditOn_ = false;
    currentTab_ = selectedNumber_ = 1;
    changeTypeCaption_ = QStringLiteral("Pool");
    shown_ = false;
    focusRequest_.clear();
    Notify();
}

// --- the list files ---

void FencerEntry::SaveList() {
    const QString chosen = ChooseListFileToWrite();
    if (chosen == kCancelAndExit) return;
    const QString path = WithListExtension(chosen);
    if (QFile::exists(path) &&
        ShowMessage(QStringLiteral("File exists, Overwrite?"), QString(), QString(), QStringLiteral("Overwrite?")) == 2)
        return;
    const QByteArray bytes =
        EncodeCompetitorList(Competition().Fencers, Competition().BoutType, Settings().Format().FenceAll9);
    QString error;
    if (!ReplaceFile(path, bytes, &error))
        ShowMessage(QStringLiteral("The list could not be saved as %1 (%2).").arg(path, error), QString(),
                    QStringLiteral(" "), QStringLiteral("Save List"));
}

void FencerEntry::ApplyEventType(BoutType boutType) {
    Competition().BoutType = boutType;
    if (boutType == BoutType::SingleBout) {
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        return;
    }
    if (const EventType* type = EventTypeOf(boutType)) {
        Settings().SetFormat(WithEventType(Settings().Format(), *type));
        Competition().CompetitionMode = type->mode;
    }
}

void FencerEntry::LoadList() {
    // Nothing is cleared before a list has been chosen and read whole: a cancelled choice or a
    // bad file leaves the list, the competition and its state files as they were.
    if (CompetitionRunning() &&
        ShowMessage(QStringLiteral("A competition is running. Loading a list ends it.\nLoad a list anyway?"),
                    QStringLiteral("Load"), QStringLiteral("Keep"), QStringLiteral("Load List")) != 1)
        return;
    const QString path = ChooseFileToRead();
    if (path == kCancelAndExit) return;

    const auto tell = [&path](const QString& what) {
        ShowMessage(what.arg(path), QString(), QStringLiteral(" "), QStringLiteral("Load List"));
    };
    if (IsListPath(path)) {
        const auto bytes = ReadWholeFile(path);
        if (!bytes) {
            tell(QStringLiteral("%1 could not be read. The list is kept as it was."));
            return;
        }
        QString why;
        const auto list = DecodeCompetitorList(*bytes, &why);
        if (!list) {
            tell(QStringLiteral("%1 is damaged: ") + why + QStringLiteral(". The list is kept as it was."));
            return;
        }
        ClearList();
        Counts().FencerListSource = kOwnSource;
        ApplyCompetitorList(*list, Competition().Fencers, Counts().Names, Lookups());
        if (list->FenceAll9) {
            FormatOptions format = Settings().Format();
            format.FenceAll9 = *list->FenceAll9;
            Settings().SetFormat(format);
        }
        if (list->EventType) ApplyEventType(*list->EventType);
    } else {
        // The selector lists only competitor lists and FencingTime pool files. The import
        // clears and fills the competition itself.
        if (!Link().ImportPoolFile(path)) {
            tell(QStringLiteral("The FencingTime pool file %1 could not be loaded. The list is kept as it was."));
            return;
        }
        Counts().FencerListSource = kFtSource;
        ApplyEventType(BoutType::Pool);
    }

    const int empty = FirstEmptyRow();
    if (empty >= 0)
        ChooseFencerNumber(empty + 1);
    else
        currentTab_ = 2;
    UnlockFormatOptions();
    engine::SetPeriods();
    if (Counts().FencerListSource == kFtSource) SetInputEnabled(false);
    Notify();
}

FencerEntry& Entry() {
    static FencerEntry entry;
    return entry;
}

}  // namespace kaq::competition
