#include "tools/dialogs/dialog_gallery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "board/board_widgets.h"
#include "board/bout_windows_provider.h"
#include "board/break_window.h"
#include "board/engine_dialogs.h"
#include "board/pause2of3_window.h"
#include "board/priority_window.h"
#include "board/reset_all.h"
#include "board/scoreboard.h"
#include "board/tie_score_window.h"
#include "board/time_editor_window.h"
#include "board/time_input_window.h"
#include "competition/competition_state.h"
#include "competition/fencer_entry.h"
#include "competition/fencer_entry_window.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "competition/quick_setup.h"
#include "competition/quick_setup_window.h"
#include "competition/strip_competition.h"
#include "core/about.h"
#include "core/bout_engine.h"
#include "core/data_folder.h"
#include "core/diagnostics.h"
#include "core/dialog.h"
#include "core/kaq_state.h"
#include "core/layout_picker.h"
#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/settings_files.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "core/soft_timer.h"
#include "core/splash_backdrop.h"
#include "doublestrip/double_strip_window.h"
#include "doublestrip/kept_result_window.h"
#include "doublestrip/link_controller.h"
#include "elimination/de_sheet_window.h"
#include "elimination/de_tableau.h"
#include "elimination/team_match.h"
#include "elimination/team_sheet_window.h"
#include "engine/best_of3_pause.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/sound_window.h"
#include "link/cyrano_link.h"
#include "link/cyrano_window.h"
#include "link/key_pad_window.h"
#include "link/pool_file_import.h"
#include "link/pool_file_window.h"
#include "platform/key_state.h"
#include "platform/ms_clock.h"
#include "platform/settings_store.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet.h"
#include "pool/pool_sheet_window.h"
#include "pool/sheet_layout.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/config_window.h"
#include "settings/password.h"
#include "settings/password_window.h"
#include "settings/picture_source_panel.h"
#include "settings/picture_sources.h"
#include "settings/reset_all.h"
#include "settings/settings_provider.h"
#include "settings/weapon_parameters.h"
#include "settings/weapon_parameters_window.h"

namespace kaq::gallery {
namespace {

// A clock that moves only when told, so timed windows come up at once and counts stand still.
class StepClock final : public platform::MsClock {
public:
    std::int64_t nowMs() const override { return now_; }
    // Moving the time fires nothing by itself; the due timers still have to be served, as
    // ShowToastWindow does.
    void Advance(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 1'000'000;
};

// The engine as the windows show it: its credit line, the start-up files found and the HID
// buffers the box driver took.
class GalleryEngine final : public BoutEngine {
public:
    QString AboutHeading() override {
        return engine::Defaults().AboutText + QStringLiteral("    ") + engine::Defaults().VersionText;
    }
    bool SoundFileLoaded() override { return true; }
    bool ConfigFileLoaded() override { return true; }
    int HidBufferCount() override { return 64; }
};

// The operator as the gallery plays them: while a message box waits, each poll of the input
// runs `onPoll`. Of the remote code tables the scoring remote's was found.
class GalleryInput final : public OperatorInput {
public:
    void PollInput() override {
        // Empty except while ShowMessageBox runs, and calling an empty std::function throws.
        if (onPoll) onPoll();
    }
    bool ScoringRemoteCodesLoaded() override { return true; }
    std::function<void()> onPoll;
};

// The order of members matters, because they are destroyed from the last to the first: the
// provider is taken out before `windows` goes, and the board, picker and backdrop go while the
// clock, engine and input still exist.
struct Stage {
    StepClock clock;
    GalleryEngine engine;
    GalleryInput input;
    std::unique_ptr<board::Scoreboard> board;  // the windows read the fencers' names from it
    std::unique_ptr<ManualRez> picker;
    std::unique_ptr<Backdrop> backdrop;
    // The engine opens the board's windows as in the program.
    board::BoutWindowsProvider windows;
    ScopedProvider<engine::BoutWindows> windowsInstalled{&windows};
};

// Null outside BeginStage and EndStage; the scenes that use it do so without a test.
std::unique_ptr<Stage> gStage;

// Handling events can post new ones, such as layout and paint requests, so there is more than one
// pass. The fixed number keeps a window that goes on posting events from holding up the gallery.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Run at both ends of the stage, so that a stopped loop, a pool or a best-of-3 pause is not
// carried from one stage to the next.
void Reset() {
    ClearLoopStop();
    pool::ResetAll();
    engine::ThePause().Forget();
}

void ShowMessageBox(const Look& look) {
    bool seen = false;
    // ShowMessage returns only when the box is answered, so the picture has to be taken from
    // inside its wait. Each poll looks for the box and does nothing until it is visible.
    gStage->input.onPoll = [&] {
        QWidget* box = OpenMessageBox();
        if (seen || !box || !box->isVisible()) return;
        // Set before Settle, because events handled there or in `look` could lead to another poll,
        // and the box would be shown twice.
        seen = true;
        Settle();
        look(box);
        // Answers the box, which lets ShowMessage return below.
        box->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    };
    ShowMessage(QStringLiteral("The bout is not finished.\nSave the scores and go to the next bout?"),
                QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Next Bout"));
    // The handler refers to locals of this function and must not outlive it.
    gStage->input.onPoll = {};
}

void ShowToastWindow(const Look& look) {
    ShowToast(QStringLiteral("Scoring box found.\nThe lamps and the clock follow the box again."), true, 0,
              QStringLiteral("Scoring Box"));
    // The notice comes up a second after the call.
    gStage->clock.Advance(1100);
    // The step clock is now 1100 ms on, past the notice's second; this call runs the timer that
    // has come due.
    SoftTimer::ServeDue();
    Settle();
    look(ToastWindow());
    DestroyToast();
}

void ShowConfirmWindow(const Look& look) {
    ShowConfirm(0);
    Settle();
    look(ConfirmWindow());
    ConfirmWindow()->hide();
}

void ShowAboutWindow(const Look& look) {
    ShowAbout();
    Settle();
    look(AboutWindow());
    AboutWindow()->hide();
}

// With Shift held: what start-up found and the scoring-box link figures.
void ShowAboutWithShift(const Look& look) {
    MainModule().OSMajorVersion = 6;
    // Key 16 is Shift. It is down just while the window opens, and let go at once so that later
    // scenes don't find it held.
    platform::Keys().Press(16);
    ShowAbout();
    platform::Keys().Release(16);
    ShowPollRate(QStringLiteral("1"));
    ShowLinkStats(3, 0);
    Settle();
    look(AboutWindow());
    AboutWindow()->hide();
}

void ShowResetWordWindow(const Look& look) {
    // The cast holds as long as the window really is a KaqDialog; it is needed to reach
    // openDialog.
    auto* window = static_cast<KaqDialog*>(ResetWordWindow());
    window->openDialog();
    Settle();
    look(window);
    window->hide();
}

void ShowDiagnosticsWindow(const Look& look) {
    // The same call opens and closes the window, so the scene expects it closed at the start and
    // leaves it closed at the end. The lines are drawn in between, while it is open.
    ToggleDiagnostics();
    DrawDiagnosticLine(QStringLiteral("LtoS"), true);
    DrawDiagnosticLine(QStringLiteral("RtoRC"), true);
    Settle();
    look(DiagnosticsWindow());
    ToggleDiagnostics();
}

void ShowPicker(const Look& look) {
    gStage->picker = std::make_unique<ManualRez>();
    gStage->picker->openDialog();
    Settle();
    look(gStage->picker.get());
    // Destroys the picker, where most scenes hide their window; the next call makes a new one.
    gStage->picker.reset();
}

void ShowSplash(const Look& look) {
    gStage->backdrop = std::make_unique<Backdrop>();
    // The backdrop owns its splash.
    auto* splash = new Splash(gStage->backdrop.get());
    splash->Place({0, 0, 1280 * 15, 720 * 15});
    Settle();
    look(gStage->backdrop.get());
    // The splash is finished while it still exists: destroying the backdrop deletes it as well.
    splash->Finish();
    gStage->backdrop.reset();
}

void ShowPriority(const Look& look) {
    // The window has to be built before it is asked for; EndStage treats the pointer as one that
    // may be null.
    board::BuildPriorityWindow();
    board::PriorityWindow* window = board::ThePriorityWindow();
    window->ShowForDraw();
    // In the middle of the draw: the flicker has coloured a border.
    engine::PriorityDraw().LeftBorder = engine::kDrawBorderHighlight;
    // The border was changed in the draw's data, so the window is told to read it again.
    window->Refresh();
    Settle();
    look(window);
    window->HideForDraw();
    // Takes the coloured border back out of the shared draw data.
    engine::ResetPriorityDraw();
}

void ShowTimeEditor(const Look& look) {
    // The clock is halted and given its times before the editor opens, so the editor has a
    // standing clock to show.
    engine::SetClockHalted(true);
    engine::StageClock(83'000, 27'000);
    engine::OpenTimeEditor();
    Settle();
    look(board::TheTimeEditorWindow());
}

void ShowTimeInput(const Look& look) {
    board::TheTimeInputWindow()->Open();
    Settle();
    look(board::TheTimeInputWindow());
}

// A best-of-3 DE bout, staged without its sheet.
void StageBestOf3() {
    competition::PutCompetitionOnStrip({.Mode = CompetitionMode::DirectElimination,
                                        .Type = BoutType::DeBestOf3,
                                        .Board = competition::BoardStep::None});
}

void ShowPause(const Look& look) {
    StageBestOf3();
    // The score must be in place when the match is ended, as it decides the bout: 5 to 3 is a win
    // for the left. The pause window is then opened by the engine, through the windows installed
    // in the stage.
    engine::SetScores(5, 3);
    engine::EndBestOf3Match();
    Settle();
    look(board::ThePause2of3Window());
}

// The match decided: the left fencer has won bouts 1 and 2.
void ShowDecidedPause(const Look& look) {
    StageBestOf3();
    for (int bout = 0; bout < 2; ++bout) {
        // The first round gives 5 : 3 and the second 5 : 2, so the left fencer wins both.
        engine::SetScores(5, 3 - bout);
        engine::EndBestOf3Match();
        Settle();
        // The rest after bout 1 is cut short so that bout 2 can be ended. After bout 2 nothing is
        // cancelled, because that pause is the picture.
        if (bout == 0) engine::ThePause().CancelRest();
        Settle();
    }
    look(board::ThePause2of3Window());
}

void ShowTieScore(const Look& look) {
    board::TheTieScoreWindow()->Open();
    Settle();
    look(board::TheTieScoreWindow());
}

// Makes the scene for one kind of break. `kind` is captured by value, since the function is kept
// in the list of Dialogs long after this call returns. The enum's number picks the window.
DialogShot BreakShot(const char* name, engine::BreakKind kind) {
    return {QLatin1String(name), [kind](const Look& look) {
                board::BreakWindow* window = board::TheBreakWindow(static_cast<int>(kind));
                window->Open();
                Settle();
                look(window);
            }};
}

// A field of the first `count` of `names`, the other places withdrawn.
FencerTable Field(const QStringList& names, qsizetype count) {
    FencerTable fencers{};
    for (int i = 0; i < 16; ++i) {
        if (i < count)
            fencers[i].DisplayName = names[i];
        else
            fencers[i].Withdrawn = -1;
    }
    return fencers;
}

// The operator of the pool sheet in the gallery: every question answered "Yes".
class YesPrompter final : public sheets::Prompter {
public:
    int Ask(const QString&, const QString&, const QString&, const QString&) override { return 1; }
    // Notices are swallowed, so no scene stops to wait for one.
    void Tell(const QString&, const QString&) override {}
};

// A pool of eight half way: ten bouts fenced, one skipped, fencer 6 withdrawn, the last bout
// fenced marked on the grid; on a scrolling layout `scrolled` moves both bars to their ends.
void ShowPoolSheet(const Look& look, const pool::SheetLayout& layout, bool scrolled) {
    // The bout order is written to a folder of the scene's own, which is removed with its contents
    // when the function ends.
    QTemporaryDir orders;
    QFile file(orders.path() + QStringLiteral("/poolorder800.kaq"));
    if (!file.open(QIODevice::WriteOnly)) return;
    // The 56 numbers are 28 pairs, one for each meeting of eight fencers (8 * 7 / 2 = 28): first 2
    // against 3, then 1 against 5. The bout total given to the strip below has to agree with this.
    file.write(
        "2,3,1,5,7,4,6,8,1,2,3,4,5,6,8,7,4,1,5,2,8,3,6,7,4,2,8,1,7,5,3,6,2,8,5,4,6,1,3,7,4,8,2,6,3,5,1,7,4,6,8,"
        "5,7,2,1,3\r\n");
    // Closing writes out what is buffered, so the sheet finds the whole line when it reads the
    // file.
    file.close();
    const QStringList names{"ROSSI Giulia", "DUPONT Marie", "SCHMIDT Anna", "KOWALSKA Ewa",
                            "GARCIA Lucia", "NAGY Reka",    "LEE Jiwon",    "SILVA Ana"};
    competition::PutCompetitionOnStrip({.Mode = Competition().CompetitionMode,
                                        .Fencers = Field(names, names.size()),
                                        .FencerCount = 8,
                                        .Counts = {.PoolSize = 8, .PoolBoutTotal = 28},
                                        .Board = competition::BoardStep::None});
    engine::Defaults().StripNumberText = QStringLiteral("# 3");
    // The prompter, the sheet and the window are declared in the order they depend on each other,
    // so they are destroyed the other way round and none is left with a dead reference.
    YesPrompter prompter;
    pool::PoolSheet sheet(prompter, layout.Rows);
    // The folder must be known before the bouts are set up, because the order comes from it.
    sheet.SetOrderFolder(orders.path());
    pool::PoolSheetWindow window(sheet, layout);
    sheet.SetUpPoolBouts();
    const int scores[][2] = {{5, 3}, {2, 5}, {5, 4}, {1, 5}, {5, 0}, {3, 5}, {5, 2}, {4, 5}, {5, 1}, {5, 3}};
    for (const auto& score : scores) {
        // The score goes to the engine first and CompleteBout then records it for the bout on the
        // strip. After ten rounds the eleventh bout is up, and that is the one skipped below.
        engine::SetScores(score[0], score[1]);
        sheet.CompleteBout();
    }
    sheet.SkipThisBout();
    // A copy is changed and then put back with SetFencer. The same fencer, NAGY Reka, is index 5
    // in the table and number 6 for SetFencer.
    FencerRecord withdrawn = Competition().Fencers[5];
    withdrawn.Withdrawn = -1;
    competition::SetFencer(6, withdrawn);
    sheet.RemoveFencer(5);
    sheet.ChangePoolScore(0, 0);
    sheet.Show();
    Settle();
    // The bars get their range when the window is laid out, so they are moved after a first
    // Settle; before it the maximum could still be 0. The second Settle paints the new position.
    if (scrolled)
        for (auto* bar : window.findChildren<QScrollBar*>()) bar->setValue(bar->maximum());
    Settle();
    look(&window);
    sheet.Hide();
}

// A DE under way: the table of 8 of six fencers after two bouts and a semi-finalist defaulted,
// the other semi-final on the strip; or the round of 16 of twelve fencers after two bouts. A
// field of two to four (`smallField`) is shown as it starts, with only its rounds in play.
void ShowDESheet(const Look& look, int tableSize, int smallField = 0) {
    const QStringList names{"ROSSI Giulia", "DUPONT Marie", "SCHMIDT Anna", "KOWALSKA Ewa",
                            "GARCIA Lucia", "NAGY Reka",    "LEE Jiwon",    "SILVA Ana",
                            "MEYER Lena",   "NOVAK Petra",  "BRUN Chloe",   "HOLM Sara"};
    // A small field wins over the table's usual one: size 16 gives 12 fencers, size 8 gives 6, and
    // size 8 with a small field of 3 gives 3.
    const int fencers = smallField > 0 ? smallField : (tableSize == 16 ? 12 : 6);
    competition::PutCompetitionOnStrip({.Mode = CompetitionMode::DirectElimination,
                                        .Type = BoutType::DeThreePeriods,
                                        .Fencers = Field(names, fencers),
                                        .FencerCount = fencers,
                                        .Counts = {.DETableSize = tableSize, .DEFencerCount = fencers},
                                        .Board = competition::BoardStep::None});
    YesPrompter prompter;
    elimination::DeTableau tableau(prompter);
    elimination::DeSheetWindow window(tableau, tableSize);
    tableau.SetUpDETable();
    // A small field skips this block, so its sheet appears with no bout completed.
    if (smallField == 0) {
        // The first bout goes to the left fencer and the second to the right, so the sheet shows a
        // winner from either side.
        const int scores[][2] = {{15, 11}, {9, 15}};
        for (const auto& score : scores) {
            engine::SetScores(score[0], score[1]);
            tableau.CompleteBout();
        }
        // The default is staged for the table of 8 alone; the round of 16 stays as its two bouts
        // left it.
        if (tableSize == 8) {
            tableau.Activate(8);
            tableau.Withdraw(8, {1, 1});
        }
    }
    // A score for the bout now on the strip, left uncompleted so that it shows as running.
    engine::SetScores(3, 2);
    tableau.Show(tableSize);
    Settle();
    look(&window);
    tableau.Hide(tableSize);
}

// A relay match at its fourth bout: three bouts fenced, team B 15 : 12 ahead.
void ShowTeamSheet(const Look& look) {
    const QStringList names{"ROSSI Giulia", "DUPONT Marie", "SCHMIDT Anna", "KOWALSKA Ewa",
                            "GARCIA Lucia", "NAGY Reka",    "LEE Jiwon",    "SILVA Ana"};
    FencerTable team{};
    // The remaining places keep their defaults, where Field would mark them withdrawn.
    for (int i = 0; i < names.size(); ++i) team[i].DisplayName = names[i];
    competition::PutCompetitionOnStrip(
        {.Mode = CompetitionMode::Team, .Fencers = team, .FencerCount = 8, .Board = competition::BoardStep::None});
    // The format is chosen before the order is loaded and the match set up: first team, then relay
    // as its kind.
    settings::TheFormat().Select(settings::FormatOption::Team);
    settings::TheFormat().Select(settings::FormatOption::Relay);
    YesPrompter prompter;
    elimination::TeamMatch match(prompter);
    elimination::TeamSheetWindow window(match);
    match.LoadTeamOrder();
    match.SetUpTeamMatch();
    // A relay's scores are running totals, not points of one bout: 5 : 3, then 8 : 10, then 15 :
    // 12. The leading side reaches 5, 10 and 15 in turn. Activate follows each score, so after the
    // third the fourth bout is up.
    for (auto [left, right] : {std::pair{5, 3}, std::pair{8, 10}, std::pair{15, 12}}) {
        engine::SetScores(left, right);
        match.Activate();
    }
    Settle();
    look(&window);
    match.Hide();
}

void ShowRemote(const Look& look) {
    input::RemoteWindow* window = input::RemoteSettingsWindow();
    window->openDialog();
    Settle();
    look(window);
    // The window is destroyed and not just hidden, so its state does not reach a later scene.
    input::DestroyRemoteWindow();
}

// The sound settings of a strip with the default sounds in its folder and three repeater
// boards found.
void ShowSoundSettings(const Look& look) {
    engine::StartUpFileState& files = engine::StartUpFiles();
    const auto& names = engine::DefaultSoundFiles();
    files.SoundFiles = names;
    // A copy is made for sorting, because SoundFiles must keep its own order: there the position
    // of a name matters, while this list is one to choose from.
    files.WavFiles = QStringList(names.begin(), names.end());
    files.WavFiles.sort(Qt::CaseInsensitive);
    // The count of boards is a caption, so three can be claimed with no board present. It is
    // cleared again at the end of the scene.
    input::Captions().RepeaterFound = QStringLiteral("3");
    input::SoundWindow* window = input::SoundSettingsWindow();
    window->openDialog();
    Settle();
    look(window);
    input::DestroySoundWindow();
    input::Captions() = {};
}

// The competitor entry with five fencers entered, partly from the look-up lists.
void ShowFencerEntry(const Look& look) {
    competition::FencerEntryWindow* window = competition::EntryWindow();
    // The lists are filled before the window opens, so that they are there for its look-ups.
    competition::LookupLists& lists = competition::Lookups();
    lists.FencerNames = {{"Dupont", "Marie", "Anne"}, {"Rossi", "Giulia", ""}};
    // The names and their display lines are two lists, and each name needs its line at the same
    // position.
    for (const auto& name : lists.FencerNames) lists.NameItems << competition::NameItem(name);
    lists.Clubs = {{"Salle Rouge", "SR"}, {"Circolo Scherma", "CS"}};
    lists.Countries = {{"FRA", "France", "fra"}, {"ITA", "Italy", "ita"}, {"GER", "Germany", "ger"}};
    window->Open();
    competition::FencerEntry& entry = competition::Entry();
    // The rows try different ways of typing: a middle initial, a trailing blank after the first
    // name, codes in upper and lower case, countries that the list doesn't hold (Poland, GBR) and
    // an empty club.
    const char* const fencers[][3] = {{"Dupont, Marie A", "Salle Rouge", "FRA"},
                                      {"Rossi, Giulia ", "Circolo Scherma", "ita"},
                                      {"Schmidt, Hanna", "FC Tauberbischofsheim", "ger"},
                                      {"Kowalska, Ewa", "AZS Warszawa", "Poland"},
                                      {"Brown-Worthington, Elizabeth", "", "GBR"}};
    for (const auto& fencer : fencers) {
        // Plays the operator's path through the boxes. Each Leave call stands for the focus
        // leaving a box, so it follows its text and comes before Add.
        entry.TypeName(QString::fromUtf8(fencer[0]));
        entry.LeaveName();
        entry.TypeClub(QString::fromUtf8(fencer[1]));
        entry.LeaveClub();
        entry.TypeCountry(QString::fromUtf8(fencer[2]));
        entry.LeaveCountry();
        entry.Add();
    }
    Settle();
    look(window);
    window->hide();
}

// The selectors' folder lists are read in the background: a moment to open at their folder.
void SettleFolders() {
    // Measures real time, which the stage's step clock does not touch. The wait runs its full 1500
    // ms, as nothing here tells when the lists have been read, and handles events in passes of up
    // to 50 ms.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The selectors in the data folder with a few competitor lists and a FencingTime pool file.
void PutSampleLists() {
    // The folder is set up before its path is used to write into it.
    SetUpDataFolder();
    for (const char* name : {"Tuesday pool.tvl", "Team final.tvl", "Strip 3 pool.pfti"}) {
        // Opening for writing empties a file that is there already, so running both selector
        // scenes leaves the same three files. The content is one empty quoted field; the names are
        // what the scenes are after.
        QFile file(DataFolderPath() + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly)) file.write("\"\"\r\n");
    }
}

void ShowExploreIn(const Look& look) {
    PutSampleLists();
    competition::ExploreInWindow* window = competition::ExploreIn();
    // Drops the answer of an earlier run before the selector opens again.
    window->ClearResult();
    window->Open();
    SettleFolders();
    look(window);
    window->hide();
}

void ShowExploreOut(const Look& look) {
    PutSampleLists();
    competition::ExploreOutWindow* window = competition::ExploreOut();
    // The kinds on offer are set before one of them is chosen, and the proposed file name comes
    // after both.
    window->EnableKinds(false, false, true);
    window->ChooseKind(competition::WriteKind::List);
    window->SetTempFileName(QStringLiteral("Tuesday pool.tvl"));
    window->ClearResult();
    window->Open();
    SettleFolders();
    look(window);
    window->hide();
}

// The configuration window of a strip running a DE of 2 periods, with a medical call on; the
// picture-source panel parked or shown.
void ShowConfigWindow(const Look& look, bool panelShown) {
    // Called for its effect: the window should exist before the screen object, which drives it, is
    // used. The result is fetched again for the look.
    settings::TheConfigWindow();
    settings::TheConfigScreen().CommitStrip(QStringLiteral("B3"));
    settings::TheFormat().Select(settings::FormatOption::TwoPeriods);
    settings::TheConfigScreen().CallMed();
    settings::TheConfigScreen().Show();
    // Goes through the handler of the button's click, after the window is up, as the operator
    // would.
    if (panelShown) settings::TheConfigScreen().ShowFTPInfoClicked();
    Settle();
    look(settings::TheConfigWindow());
    settings::TheConfigScreen().Done();
}

void ShowQuickSetup(const Look& look) {
    // Has the window made before the set-up behind it is shown; the returned pointer isn't needed
    // yet.
    competition::TheQuickSetupWindow();
    settings::TheFormat().Select(settings::FormatOption::Pool);
    competition::TheQuickSetup().Show();
    competition::TheQuickSetup().CountClicked(5);
    Settle();
    look(competition::TheQuickSetupWindow());
    // Ends with Cancel, so the half-made set-up is dropped and not taken over.
    competition::TheQuickSetup().CancelClicked();
}

// The defaults screen as start-up leaves it (its lists filled, FIE timings), locked or opened
// by the password.
void ShowWeaponParameters(const Look& look, bool unlocked) {
    // Each list is stored under the name of the combo box it belongs to. They are filled before
    // Open, so the window finds its choices.
    auto& lists = engine::StartUpFiles().ChoiceLists;
    lists["cboFoilValidHitDur"] = {"13", "14", "15"};
    lists["cboDefaultWeapon"] = {"Foil", "Epee", "Saber"};
    lists["cboDEFormat"] = {"3 Periods", "2 Periods", "Best 2 of 3"};
    lists["cboTeamFormat"] = {"Relay", "Best 5 of 9"};
    lists["cboMaxScorePool"] = {"1", "5", "10", "15"};
    engine::StartUpFiles().StripChoices = {"1", "2", "3", "A1"};
    engine::SetFIETimings();
    engine::TimeDefaults().LimitHitSounds = true;
    settings::WeaponParametersWindow* window = settings::TheWeaponParametersWindow();
    window->Open();
    // Gives the screen the answer that the password window would bring, so that window need not be
    // opened here.
    if (unlocked) settings::TheWeaponParameters().PasswordAnswered(true);
    Settle();
    look(window);
    settings::TheWeaponParameters().Done();
}

// The password window once the right password was given, with a new one typed twice.
void ShowPassword(const Look& look) {
    // Stores the digest of the very word typed below, so that Check accepts it. The boxes for the
    // new password are filled after that, once the old one has been given.
    platform::AppSettings().Set(QStringLiteral("Security"), QStringLiteral("Password"),
                                PasswordDigest(QStringLiteral("touche")));
    settings::PasswordWindow* window = settings::ThePasswordWindow();
    window->Open();
    Settle();
    window->findChild<QLineEdit*>(QStringLiteral("txtPW"))->setText(QStringLiteral("touche"));
    settings::AccessPassword& pw = settings::ThePassword();
    pw.Check();
    window->findChild<QLineEdit*>(QStringLiteral("txtNewPW"))->setText(QStringLiteral("parry4"));
    window->findChild<QLineEdit*>(QStringLiteral("txtConfirmPW"))->setText(QStringLiteral("parry4"));
    // Lets the window take in the accepted password and the typed text before the look.
    Settle();
    look(window);
    pw.Done();
}

// The picture-source panel as the configuration screen hosts it: a LAN folder with both
// sub-folders found, a server that did not answer.
void ShowPictureSources(const Look& look) {
    // Must live until the look is over, since the panel shows what was found in it.
    QTemporaryDir lan;
    // The two names are the sub-folders that the check looks for; without them the folder would be
    // reported as incomplete.
    for (const char* sub : {"Fencer_Images", "Club_Logos"}) QDir(lan.path()).mkdir(QString::fromLatin1(sub));
    settings::PictureSources& sources = settings::ThePictureSources();
    sources.Values.LocalLAN = lan.path() + '/';
    // A closed port of this machine: the check fails at once and nothing leaves the machine.
    sources.Values.WebFTP = QStringLiteral("127.0.0.1:9");
    sources.Values.FtpUser = QStringLiteral("strip3");
    sources.Values.FtpPassword = QStringLiteral("secret");
    sources.Values.UseLAN = true;
    // Starts the checks with the values set above, so those have to be complete by now. The loop
    // that follows sleeps until an event arrives and ends when the picture work is idle, so the
    // panel is built on final results.
    sources.UseFtpClicked(true);
    while (!settings::PictureWork().Idle()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settings::PictureSourcePanel panel;
    // The width is given and the height is the panel's own wish, since no window lays it out here.
    panel.resize(560, panel.sizeHint().height());
    panel.show();
    Settle();
    look(&panel);
}

// The pool-file window after a pool of three: the document's tree, its nodes, fencers and bouts.
void ShowPoolFileWindow(const Look& look) {
    // Three fencers meet in 3 * 2 / 2 = 3 bouts. One fencer has a middle name and the others
    // don't, so both kinds of record show.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><PoolData><TournamentID>T-77</TournamentID><TournamentName>Autumn Open"
        "</TournamentName><EventID>E-5</EventID><EventName>Senior Epee</EventName><EventDate>2026-10-03</EventDate>"
        "<EventTime>09:30</EventTime><Strip>4</Strip><PoolID>P-12</PoolID>"
        "<Fencer><NumInPool>1</NumInPool><ID>F1</ID><FirstName>Anna</FirstName><MiddleName>Maria</MiddleName>"
        "<LastName>Karlsson</LastName><CountryCode>SWE</CountryCode><Name>Malmo FK</Name></Fencer>"
        "<Fencer><NumInPool>2</NumInPool><ID>F2</ID><FirstName>Marie</FirstName><LastName>Dupont</LastName>"
        "<CountryCode>FRA</CountryCode><Name>SR</Name></Fencer>"
        "<Fencer><NumInPool>3</NumInPool><ID>F3</ID><FirstName>Giulia</FirstName><LastName>Rossi</LastName>"
        "<CountryCode>ITA</CountryCode><Name>CS</Name></Fencer>"
        "<Bout><FencerNum1>1</FencerNum1><FencerNum2>2</FencerNum2></Bout>"
        "<Bout><FencerNum1>3</FencerNum1><FencerNum2>1</FencerNum2></Bout>"
        "<Bout><FencerNum1>2</FencerNum1><FencerNum2>3</FencerNum2></Bout></PoolData>";
    link::PoolFileWindow* window = link::ThePoolFileWindow();
    // Decoding can fail and then gives nothing; the window would open without a file.
    if (const auto file = link::DecodePoolFile(xml)) window->ShowFile(*file);
    window->openDialog();
    Settle();
    look(window);
    link::DestroyPoolFileWindow();
}

// The key pad with a bout number half typed.
void ShowKeyPad(const Look& look) {
    link::KeyPadWindow* window = link::TheKeyPadWindow();
    window->Open();
    // The digits 1 and 2 are pressed as on the pad, and no key to finish follows, so 12 is left
    // standing as an unfinished number.
    for (int key : {1, 2}) window->PressKey(key);
    Settle();
    look(window);
    link::DestroyKeyPadWindow();
}

// The double-strip window of a master strip in a pool, linked to the nearest of three strips
// heard; its sockets are stand-ins, so nothing binds a port.
class GalleryConnection final : public doublestrip::Connection {
public:
    // Keeps the listener so that a scene can play the network's part by calling it directly.
    void SetEvents(Events* events) override { events_ = events; }
    bool Listen(quint16) override { return true; }
    bool Listening() const override { return false; }
    void StopListening() override {}
    void ConnectTo(const QString&, quint16) override {}
    void Close() override {}
    void CloseLink() override {}
    // Reports a link from the start while Listening says no, so the controller sees a partner with
    // no socket open.
    State CurrentState() const override { return State::Connected; }
    bool Send(const QByteArray&) override { return true; }
    QString PeerAddress() const override { return QStringLiteral("192.168.1.12"); }
    End HowItEnded() const override { return End::Other; }
    // Null until SetEvents is called; ShowKeptResult uses it without a test, so the controller has
    // to be built first.
    Events* events_ = nullptr;
};
class GalleryPresence final : public doublestrip::PresenceSockets {
public:
    void SetEvents(Events* events) override { events_ = events; }
    void Bind(quint16) override {}
    void Broadcast(const QByteArray&) override {}
    void Close() override {}
    Events* events_ = nullptr;
};
// Answers with fixed facts: strip B2, in an epee pool, bouts to 5 touches, none begun. Whatever
// the controller asks to be changed is ignored, so these scenes leave the real competition alone.
class GallerySide final : public doublestrip::StripSide {
public:
    QString StripName() const override { return QStringLiteral("B2"); }
    CompetitionMode Mode() const override { return CompetitionMode::Pool; }
    BoutType CurrentBoutType() const override { return BoutType::Pool; }
    Weapon CurrentWeapon() const override { return Weapon::Epee; }
    bool TournamentLinkOn() const override { return false; }
    FencerRecord Fencer(int) const override { return {}; }
    doublestrip::PoolFacts Pool() const override { return {}; }
    doublestrip::TableauFacts Tableau() const override { return {}; }
    int TouchLimit() const override { return 5; }
    bool BoardBoutBegun() const override { return false; }
    doublestrip::RecordOutcome RecordResult(const doublestrip::PartnerResult&) override { return {}; }
    void BoutHandedOut() override {}
    void BoutReturned(bool) override {}
    void SetUpPartnerBout(const doublestrip::PartnerBout&) override {}
    std::optional<std::pair<doublestrip::ResultSide, doublestrip::ResultSide>> ServedResult() const override {
        return std::nullopt;
    }
    void ClearCompetition() override {}
    void KeepStatus() override {}
    void PlaySound(int) override {}
    void Notice(const QString&) override {}
};

// `relinking`: the strip came back from a restart with a bout handed out to A4, which it links to
// again once A4 offers itself.
void ShowDoubleStrip(const Look& look, bool relinking) {
    // The ports on offer are in place before Load picks one of them.
    engine::StartUpFiles().DoubleStripPorts = {QStringLiteral("50110"), QStringLiteral("50113"),
                                               QStringLiteral("50116")};
    // The controller refers to these three objects, so they are declared before it and outlive it.
    GallerySide side;
    GalleryConnection connection;
    GalleryPresence presence;
    doublestrip::LinkController link(side, connection, presence, {});
    link.Load({true, QStringLiteral("50110"), true, true});
    if (relinking) {
        doublestrip::KeptForMaster kept;
        kept.HandOuts.Open.push_back({QStringLiteral("0.5"), QStringLiteral("A4"), 3, 0, 1, 2, {}, {}});
        // The open hand-out is restored before any strip is heard, so that A4's offer below finds
        // a bout waiting for it.
        link.KeepRestored(kept);
    }
    // Each text is played in as a datagram through the listener. A4 comes first, and it is also
    // the strip named in the restored hand-out.
    for (const char* heard : {"%% A4 DSAvail", "%% B3 DSAvail", "%% C1 DSAvail"})
        presence.events_->DatagramArrived(heard, QStringLiteral("127.0.0.2"));
    link.ShowConxState();
    doublestrip::DoubleStripWindow window(link);
    window.Open();
    Settle();
    look(&window);
    window.Done();
}

// A partner's result that its master has not taken, up for the organiser; `refused`: the master
// answered that it will not take it; `elsewhere`: its master named itself from another host.
void ShowKeptResult(const Look& look, bool refused, bool elsewhere = false) {
    GallerySide side;
    GalleryConnection connection;
    GalleryPresence presence;
    doublestrip::LinkController link(side, connection, presence, {});
    // The window is built before the result is restored and no Open follows, so the scene counts
    // on the kept result to bring it up.
    doublestrip::KeptResultWindow window(link);
    doublestrip::KeptForMaster kept;
    // The result of bout 2 between B2, the strip that GallerySide plays, and A1: DUPONT Marie won
    // 5 to 1. The standing is the one field that `refused` changes.
    kept.Results.push_back(
        {doublestrip::DoneMessage{QStringLiteral("B2"),
                                  QStringLiteral("A1"),
                                  2,
                                  {QStringLiteral("DUPONT Marie"), {}, {}, {}, 5, false, false, true},
                                  {QStringLiteral("ROSSI Giulia"), {}, {}, {}, 1, false, false, false},
                                  QStringLiteral("0.5")},
         refused ? doublestrip::KeptStanding::Refused : doublestrip::KeptStanding::Unreached, std::nullopt,
         QStringLiteral("192.168.1.7"), false});
    link.KeepRestored(kept);
    // Plays a master calling in: a request, the link taken, then A1 naming itself. The address
    // that GalleryConnection reports differs from the one kept with the result, which is what
    // makes it another host.
    if (elsewhere) {
        connection.events_->ConnectionRequested();
        connection.events_->LinkTaken();
        connection.events_->Received("|KAQDS|DSMaster|A1|B2||0|-|");
    }
    Settle();
    look(&window);
}

}  // namespace

// The stage has to exist before anything is pointed at its parts. The clock comes next, so that
// timers started from here on run by it, and the board is made current before the engine's dialogs
// are built. The caller ends with EndStage, which undoes these steps.
void BeginStage() {
    gStage = std::make_unique<Stage>();
    SetMsTimerSource(&gStage->clock);
    Reset();
    gStage->board.reset(board::CreateScoreboard(QStringLiteral("DERIZ1920x1080")));
    gStage->board->Label(QStringLiteral("lblLeftName"))->setText(QStringLiteral("DUPONT Marie"));
    gStage->board->Label(QStringLiteral("lblRightName"))->setText(QStringLiteral("ROSSI Giulia"));
    board::SetCurrentBoard(gStage->board.get());
    Provider<BoutEngine>::Install(&gStage->engine);
    Provider<OperatorInput>::Install(&gStage->input);
    board::BuildEngineDialogs();
    settings::InstallSettingsProvider();
}

// The order is what counts: windows go first, while the providers and the clock they may use are
// still there; then the providers are emptied; the stage itself goes last, because until then they
// point into it.
void EndStage() {
    board::DestroyEngineDialogs();
    // The window may never have been built, and hiding it ends a draw that a scene left open.
    if (board::PriorityWindow* priority = board::ThePriorityWindow()) priority->HideForDraw();
    DestroyToast();
    DestroyShutdownWindows();
    DestroyAboutWindows();
    DestroyDiagnosticsWindow();
    input::DestroyRemoteWindow();
    input::DestroySoundWindow();
    competition::DestroyEntryWindow();
    settings::DestroyConfigWindow();
    competition::DestroyQuickSetupWindow();
    settings::DestroyPasswordWindow();
    settings::DestroyWeaponParametersWindow();
    settings::ResetAll();
    // Takes out what InstallSettingsProvider put in at the start.
    Provider<SettingsWindows>::Install(nullptr);
    Reset();
    Provider<BoutEngine>::Install(nullptr);
    Provider<OperatorInput>::Install(nullptr);
    board::SetCurrentBoard(nullptr);
    // The timers are given up as users of the stage's clock just before that clock is destroyed.
    SetMsTimerSource(nullptr);
    gStage.reset();
}

// The traffic monitor after a bout's result went out and a datagram of junk was dropped.
void ShowCyranoMonitor(const Look& look) {
    // One object plays both sockets, so it is passed twice below. The two forms of Send belong to
    // one base each; the Cyrano side is open and the FencingTime side is not connected.
    struct Quiet : link::CyranoSocket, link::FencingTimeSocket {
        bool Open() override { return true; }
        bool IsOpen() const override { return true; }
        void Close() override {}
        bool Send(const QByteArray&, const QString&, quint16) override { return true; }
        void ReadWaiting() override {}
        bool Connected() const override { return false; }
        bool Connecting() const override { return false; }
        void Connect(const QString&, quint16) override {}
        void Send(const QByteArray&) override {}
    } sockets;
    link::CyranoLink cyrano(sockets, sockets);
    link::LinkData& d = cyrano.Data();
    // The last message out and the answer to it are written straight into the link's data, so the
    // monitor has traffic to show although nothing was sent.
    d.ToFT = QStringLiteral(
        "|EFP1|INFO|3|C1|1|P2|4|1|14:00|0:00|I|E|N|E||REF Ann|FRA|%|R1|RIGHT Rae|GER|5|V|0|0|0|0|"
        "|N|%|L1|LEFT Lee|ITA|3|D|1|0|0|0||N|%|");
    d.FromFT = QByteArrayLiteral("|EFP1|ACK|3|C1|||||||||||||||%|");
    // The counters are set by hand and before the window is made: 12 datagrams taken, 2 not EFP1
    // and 1 foreign.
    d.Traffic.Taken = 12;
    d.Traffic.NotEfp1 = 2;
    d.Traffic.Foreign = 1;
    d.ServerHost = QStringLiteral("192.168.1.20");
    d.FormerServer = QStringLiteral("192.168.1.10");
    link::CyranoWindow window(cyrano);
    window.Present();
    look(&window);
}

// The list is built on the first call and kept, so the reference stays good for the whole run.
// Building it opens no window; a scene runs when its function is called. A name is not a key:
// frmDE8 stands here four times, once per state. The lambdas fill in the extra arguments of scenes
// that serve several entries.
const std::vector<DialogShot>& Dialogs() {
    static const std::vector<DialogShot> shots = {
        {QStringLiteral("frmMessage"), ShowMessageBox},
        {QStringLiteral("frmToastMsg"), ShowToastWindow},
        {QStringLiteral("frmConfirm"), ShowConfirmWindow},
        {QStringLiteral("frmAbout"), ShowAboutWindow},
        {QStringLiteral("frmAbout"), ShowAboutWithShift},
        {QStringLiteral("frmResetWord"), ShowResetWordWindow},
        {QStringLiteral("frmDiagnostics"), ShowDiagnosticsWindow},
        {QStringLiteral("ManualRez"), ShowPicker},
        {QStringLiteral("frmBackground"), ShowSplash},
        {QStringLiteral("frmPriority"), ShowPriority},
        {QStringLiteral("frmTimeLeft"), ShowTimeEditor},
        {QStringLiteral("frmTimeInput"), ShowTimeInput},
        {QStringLiteral("frmPause2of3"), ShowPause},
        {QStringLiteral("frmPause2of3"), ShowDecidedPause},
        {QStringLiteral("frmTieScore"), ShowTieScore},
        BreakShot("frmRestPeriod", engine::BreakKind::Rest),
        BreakShot("frm5Mins", engine::BreakKind::FiveMinutes),
        BreakShot("frm10Mins", engine::BreakKind::TenMinutes),
        BreakShot("frmAutoReset", engine::BreakKind::AutoReset),
        {QStringLiteral("frmKAQRemote"), ShowRemote},
        {QStringLiteral("frmSoundGamePad"), ShowSoundSettings},
        {QStringLiteral("frmPool8"), [](const Look& look) { ShowPoolSheet(look, pool::Pool8Layout(), false); }},
        {QStringLiteral("frmPool16"), [](const Look& look) { ShowPoolSheet(look, pool::Pool16Layout(), false); }},
        {QStringLiteral("frmPool16scroll"),
         [](const Look& look) { ShowPoolSheet(look, pool::Pool16ScrollLayout(), false); }},
        {QStringLiteral("frmPool16scroll"),
         [](const Look& look) { ShowPoolSheet(look, pool::Pool16ScrollLayout(), true); }},
        {QStringLiteral("frmDE8"), [](const Look& look) { ShowDESheet(look, 8); }},
        {QStringLiteral("frmDE8"), [](const Look& look) { ShowDESheet(look, 8, 2); }},
        {QStringLiteral("frmDE8"), [](const Look& look) { ShowDESheet(look, 8, 3); }},
        {QStringLiteral("frmDE8"), [](const Look& look) { ShowDESheet(look, 8, 4); }},
        {QStringLiteral("frmDE16"), [](const Look& look) { ShowDESheet(look, 16); }},
        {QStringLiteral("frmTeam"), ShowTeamSheet},
        {QStringLiteral("frmConfig"), [](const Look& look) { ShowConfigWindow(look, false); }},
        {QStringLiteral("frmConfig"), [](const Look& look) { ShowConfigWindow(look, true); }},
        {QStringLiteral("frmQuickSetup"), ShowQuickSetup},
        {QStringLiteral("frmTimeDefaults"), [](const Look& look) { ShowWeaponParameters(look, false); }},
        {QStringLiteral("frmTimeDefaults"), [](const Look& look) { ShowWeaponParameters(look, true); }},
        {QStringLiteral("frmPW"), ShowPassword},
        {QStringLiteral("PictureSourcePanel"), ShowPictureSources},
        {QStringLiteral("frmFencerDataInput"), ShowFencerEntry},
        {QStringLiteral("frmExploreIn"), ShowExploreIn},
        {QStringLiteral("frmExploreOut"), ShowExploreOut},
        {QStringLiteral("frmGetPFTI"), ShowPoolFileWindow},
        {QStringLiteral("frmKeyPad"), ShowKeyPad},
        {QStringLiteral("frmCyrano"), ShowCyranoMonitor},
        {QStringLiteral("frmDoubleStrip"), [](const Look& look) { ShowDoubleStrip(look, false); }},
        {QStringLiteral("frmDoubleStrip"), [](const Look& look) { ShowDoubleStrip(look, true); }},
        {QStringLiteral("frmKeptResult"), [](const Look& look) { ShowKeptResult(look, false); }},
        {QStringLiteral("frmKeptResult"), [](const Look& look) { ShowKeptResult(look, true); }},
        {QStringLiteral("frmKeptResult"), [](const Look& look) { ShowKeptResult(look, false, true); }},
    };
    return shots;
}

}  // namespace kaq::gallery
