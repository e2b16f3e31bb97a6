#include "tools/dialogs/dialog_gallery.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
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
#include "core/about.h"
#include "core/bout_engine.h"
#include "core/diagnostics.h"
#include "core/dialog.h"
#include "core/kaq_state.h"
#include "core/layout_picker.h"
#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "core/soft_timer.h"
#include "core/splash_backdrop.h"
#include "engine/best_of3_pause.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/sound_window.h"
#include "platform/key_state.h"
#include "platform/ms_clock.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/config_window.h"
#include "settings/quick_setup.h"
#include "settings/quick_setup_window.h"
#include "settings/settings_provider.h"

namespace kaq::gallery {
namespace {

// A clock that moves only when told, so timed windows come up at once and counts stand still.
class StepClock final : public platform::MsClock {
public:
    std::int64_t nowMs() const override { return now_; }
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
        if (onPoll) onPoll();
    }
    bool ScoringRemoteCodesLoaded() override { return true; }
    std::function<void()> onPoll;
};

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

std::unique_ptr<Stage> gStage;

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void Reset() {
    ClearLoopStop();
    board::ResetAll();
    engine::ThePause().Forget();
}

void ShowMessageBox(const Look& look) {
    bool seen = false;
    gStage->input.onPoll = [&] {
        QWidget* box = OpenMessageBox();
        if (seen || !box || !box->isVisible()) return;
        seen = true;
        Settle();
        look(box);
        box->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    };
    ShowMessage(QStringLiteral("The bout is not finished.\nSave the scores and go to the next bout?"),
                QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Next Bout"));
    gStage->input.onPoll = {};
}

void ShowToastWindow(const Look& look) {
    ShowToast(QStringLiteral("Scoring box found.\nThe lamps and the clock follow the box again."), true, 0,
              QStringLiteral("Scoring Box"));
    // The notice comes up a second after the call.
    gStage->clock.Advance(1100);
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
    auto* window = static_cast<KaqDialog*>(ResetWordWindow());
    window->openDialog();
    Settle();
    look(window);
    window->hide();
}

void ShowDiagnosticsWindow(const Look& look) {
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
    gStage->picker.reset();
}

void ShowSplash(const Look& look) {
    gStage->backdrop = std::make_unique<Backdrop>();
    // The backdrop owns its splash.
    auto* splash = new Splash(gStage->backdrop.get());
    splash->Place({0, 0, 1280 * 15, 720 * 15});
    Settle();
    look(gStage->backdrop.get());
    splash->Finish();
    gStage->backdrop.reset();
}

void ShowPriority(const Look& look) {
    board::RegisterPriorityWindow();
    board::PriorityWindow* window = board::ThePriorityWindow();
    window->ShowForDraw();
    Settle();
    look(window);
    window->HideForDraw();
}

void ShowTimeEditor(const Look& look) {
    auto& clock = engine::Clock();
    clock.ClockHalted = true;
    clock.TimeLeftMs = 83'000;
    clock.PClockElapsedMs = 27'000;
    engine::OpenTimeEditor();
    Settle();
    look(board::TheTimeEditorWindow());
}

void ShowTimeInput(const Look& look) {
    board::TheTimeInputWindow()->Open();
    Settle();
    look(board::TheTimeInputWindow());
}

void ShowPause(const Look& look) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    Competition().BoutType = BoutType::DeBestOf3;
    engine::Bout().ScoreLeft = 5;
    engine::Bout().ScoreRight = 3;
    engine::EndBestOf3Match();
    Settle();
    look(board::ThePause2of3Window());
}

// The match decided: the left fencer has won bouts 1 and 2.
void ShowDecidedPause(const Look& look) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    Competition().BoutType = BoutType::DeBestOf3;
    for (int bout = 0; bout < 2; ++bout) {
        engine::Bout().ScoreLeft = 5;
        engine::Bout().ScoreRight = 3 - bout;
        engine::EndBestOf3Match();
        Settle();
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

DialogShot BreakShot(const char* name, engine::BreakKind kind) {
    return {QLatin1String(name), [kind](const Look& look) {
                board::BreakWindow* window = board::TheBreakWindow(static_cast<int>(kind));
                window->Open();
                Settle();
                look(window);
            }};
}

void ShowRemote(const Look& look) {
    input::RemoteWindow* window = input::RemoteSettingsWindow();
    window->openDialog();
    Settle();
    look(window);
    input::DestroyRemoteWindow();
}

// The sound settings of a strip with the default sounds in its folder and three repeater
// boards found.
void ShowSoundSettings(const Look& look) {
    engine::StartUpFileState& files = engine::StartUpFiles();
    const auto& names = engine::DefaultSoundFiles();
    files.SoundFiles = names;
    files.WavFiles = QStringList(names.begin(), names.end());
    files.WavFiles.sort(Qt::CaseInsensitive);
    input::Captions().RepeaterFound = QStringLiteral("3");
    input::SoundWindow* window = input::SoundSettingsWindow();
    window->openDialog();
    Settle();
    look(window);
    input::DestroySoundWindow();
    input::Captions() = {};
}

// The configuration window of a strip running a DE of 2 periods, with a medical call on; the
// picture-source panel parked or shown.
void ShowConfigWindow(const Look& look, bool panelShown) {
    settings::TheConfigWindow();
    settings::TheConfigScreen().CommitStrip(QStringLiteral("B3"));
    settings::TheFormat().Select(settings::FormatOption::TwoPeriods);
    settings::TheConfigScreen().CallMed();
    settings::TheConfigScreen().Show();
    if (panelShown) settings::TheConfigScreen().ShowFTPInfoClicked();
    Settle();
    look(settings::TheConfigWindow());
    settings::TheConfigScreen().Done();
}

void ShowQuickSetup(const Look& look) {
    settings::TheQuickSetupWindow();
    settings::TheFormat().Select(settings::FormatOption::Pool);
    settings::TheQuickSetup().Show();
    settings::TheQuickSetup().CountClicked(5);
    Settle();
    look(settings::TheQuickSetupWindow());
    settings::TheQuickSetup().CancelClicked();
}

}  // namespace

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
    board::RegisterEngineDialogs();
    settings::InstallSettingsProvider();
}

void EndStage() {
    board::DestroyEngineDialogs();
    if (board::PriorityWindow* priority = board::ThePriorityWindow()) priority->HideForDraw();
    DestroyToast();
    DestroyShutdownWindows();
    DestroyAboutWindows();
    DestroyDiagnosticsWindow();
    input::DestroyRemoteWindow();
    input::DestroySoundWindow();
    settings::DestroyConfigWindow();
    settings::DestroyQuickSetupWindow();
    Provider<SettingsWindows>::Install(nullptr);
    Reset();
    Provider<BoutEngine>::Install(nullptr);
    Provider<OperatorInput>::Install(nullptr);
    board::SetCurrentBoard(nullptr);
    SetMsTimerSource(nullptr);
    gStage.reset();
}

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
        {QStringLiteral("frmConfig"), [](const Look& look) { ShowConfigWindow(look, false); }},
        {QStringLiteral("frmConfig"), [](const Look& look) { ShowConfigWindow(look, true); }},
        {QStringLiteral("frmQuickSetup"), ShowQuickSetup},
    };
    return shots;
}

}  // namespace kaq::gallery
