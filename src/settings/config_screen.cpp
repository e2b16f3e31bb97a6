/*
 * Holds the state behind the configuration window and carries out its commands against the engine,
 * the tournament link, the score sheets and the picture sources. A command changes fields here and
 * emits changed(), so that a listening window can redraw itself from them; showing, hiding and
 * focus are asked for by signals too. Show() runs Activate(), which marks a sheet as open and
 * takes the input from the scoreboard; Done() or one of the delayed closings takes that mark away
 * again. Commands that lead to another window mostly run Done() as well, so that the competition
 * mode and the bout format are settled. Timers carry the call announcements, the delayed closings,
 * the automatic end and the return of the focus after a key.
 */
#include "settings/config_screen.h"

#include <QApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QWidget>

#include "board/scoreboard.h"
#include "core/about.h"
#include "core/board_active.h"
#include "core/board_window.h"
#include "core/common_services.h"
#include "core/competition_sheets.h"
#include "core/dialog.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/box_transport.h"
#include "engine/scoreboard_view.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "platform/untraced.h"
#include "settings/competition_format.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/strip_numbering.h"
#include "settings/weapon_parameters_window.h"

namespace kaq::settings {
namespace {

constexpr std::int64_t kCloseDelayMs = 1000;
constexpr std::int64_t kAutoEndMs = 65535;
constexpr std::int64_t kFocusBackMs = 500;

// The controls whose keys are text: they are typed into, not commands.
bool IsTextControl(const QString& name) {
    // KeyDown() asks this before anything else. Without it a G or N typed into the strip box would
    // be taken for Clear All, and Enter would not reach the box.
    return name == QLatin1String("txtWebFTP") || name == QLatin1String("txtLocalLAN") ||
           name == QLatin1String("txtFtpUser") || name == QLatin1String("txtFtpPassword") ||
           name == QLatin1String("cboStripNum");
}

QString MachineAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return QStringLiteral("127.0.0.1");
}

// Finds just those windows that have been created already, visible or not. The result is null when
// no top-level widget bears the name, so callers check it.
QWidget* TopLevelNamed(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// Brings a window forward that is already on display. One that is missing or hidden is left as it
// is, unlike in OpenWindowNamed(), which shows it.
void FocusWindowNamed(const QString& name) {
    QWidget* w = TopLevelNamed(name);
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
}

// Opening takes the board's activity away at once. Passing false would leave BoardActive
// untouched, which is why the closing ticks call UpdateBoardActive() after they clear the flag.
void SetSheetOpen(bool open) {
    BoardFocus().Flags.SheetOpen = open;
    if (open) BoardFocus().BoardActive = false;
}

}  // namespace

bool OpenWindowNamed(const QString& name) {
    QWidget* w = TopLevelNamed(name);
    if (!w) return false;
    // A KaqDialog is opened through its own openDialog(); other widgets are shown, raised and
    // activated by hand.
    if (auto* dialog = qobject_cast<KaqDialog*>(w)) {
        dialog->openDialog();
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return true;
}

ConfigScreen::ConfigScreen() {
    // The end of a call's minute changes no field here. CallAnnouncements() looks at whether the
    // timer runs, so listeners just have to be told to ask again.
    for (SoftTimer* t : {&tmrMedCall_, &tmrTechCall_})
        connect(t, &SoftTimer::timeout, this, [this] { emit changed(); });
    connect(&tmrCloseConfig_, &SoftTimer::timeout, this, [this] { CloseConfigTick(); });
    connect(&tmrCloseScoreSheets_, &SoftTimer::timeout, this, [this] { CloseSheetsTick(); });
    connect(&tmrAutoEnd_, &SoftTimer::timeout, this, [this] { AutoEndTick(); });
    connect(&tmrFTPInfo_, &SoftTimer::timeout, this, [this] { emit focusWindowRequested(); });
}

// The timers are stopped before the fields are set, so that no pending closing or return of the
// focus acts on the fresh state. IpAddress is left alone because Activate() reads it anew.
KAQ_UNTRACED void ConfigScreen::Reset() {
    for (SoftTimer* t :
         {&tmrMedCall_, &tmrTechCall_, &tmrCloseConfig_, &tmrCloseScoreSheets_, &tmrAutoEnd_, &tmrFTPInfo_})
        t->stop();
    visible_ = undoOffered_ = medCallOn_ = techCallOn_ = false;
    ClearAllEnabled = QuickSetupEnabled = true;
    KeyPadEnabled = false;
    LocalControl = true;
    UseCyrano = EnCyrano = false;
    LocalControlEnabled = UseCyranoEnabled = EnCyranoEnabled = true;
    CyranoLog = false;
    AutoBegin = AutoEnd = true;
    CyranoBeginEnabled = true;
    CyranoFrameEnabled = false;
    SetupFencersEnabled = SettingFrameEnabled = true;
    AssignedText = QStringLiteral("Nothing Assigned");
    AssignedVisible = true;
    CyranoActiveCaption.clear();
    CyranoActiveColour = 0;
    LinkLamp = kLampBlack;
    AboutColour = kLampRed;
    PanelTop = kPanelParkedTop;
    stripText_.clear();
    strip_.clear();
    stripNumber_ = 0;
    focused_.clear();
    emit changed();
}

// The name is kept as well as signalled, so that Focused() can be asked later, even with no window
// listening.
void ConfigScreen::Focus(const QString& control) {
    focused_ = control;
    emit focusRequested(control);
}

void ConfigScreen::Show() {
    visible_ = true;
    // The window opens on this signal, before Activate() asks for the focus on cmdDone and emits
    // changed() with the state it has brought up to date.
    emit showRequested();
    Activate();
}

// Leaves the SheetOpen flag as it is; Done() and the closing ticks clear it themselves. visible_
// falls before the signal goes out, so focus changes caused by the hiding already find the screen
// closed.
void ConfigScreen::Hide() {
    visible_ = false;
    emit hideRequested();
}

void ConfigScreen::Activate() {
    ShowKeyPadButton(Link().FencingTimeConnected());
    Sheets().HideSheets();
    IpAddress = MachineAddress();
    // A competition holds the mode it was started in, so both link boxes are locked and Clear All
    // is enabled here just when "Local" is ticked. In single bouts nothing is unlocked at this
    // point: that is the work of FreeModeBoxes().
    if (Competition().CompetitionMode != CompetitionMode::SingleBout) {
        UseCyranoEnabled = false;
        EnCyranoEnabled = false;
        LocalControlEnabled = true;
        if (LocalControl) ClearAllEnabled = true;
    }
    SetSheetOpen(true);
    Focus(QStringLiteral("cmdDone"));
    ShowLinkLamp();
    // Quick Setup is for an empty competition: with 0 competitors the button can be pressed, from
    // the first one on it is greyed.
    QuickSetupEnabled = Competition().FencerCount == 0;
    LockModeOptions();
    emit changed();
    ThePictureSources().GetFTPStatus();
}

void ConfigScreen::ShowLinkLamp() {
    // With the link off the lamp keeps the colour it last had, since the link's state is not read.
    if (!Link().On()) return;
    switch (Link().State()) {
    case LinkState::Waiting: LinkLamp = kLampYellow; break;
    case LinkState::Fencing:
    case LinkState::Halted:
    case LinkState::Paused:
        // A bout in progress also locks "Begin". This method does not unlock it again: a later
        // Waiting changes the lamp and leaves the button alone.
        LinkLamp = kLampRed;
        CyranoBeginEnabled = false;
        break;
    case LinkState::Off: LinkLamp = kLampBlack; break;
    case LinkState::Sync:
    // Sync and Active have no colour of their own, so the lamp stays as the state before them left
    // it.
    case LinkState::Active: break;
    }
}

// During a competition only its own mode can be chosen; in single bouts every mode, with the
// scoreboard's period option following the DE format chosen.
void ConfigScreen::LockModeOptions() {
    CompetitionFormat& f = TheFormat();
    // Enables one of the three modes, disables the other two and then selects it. For Pool that
    // gives Pool on, DE and Team off, and Pool chosen, whatever was selected before.
    auto onlyMode = [&f](FormatOption mode) {
        for (FormatOption o : {FormatOption::Pool, FormatOption::DE, FormatOption::Team}) f.SetEnabled(o, o == mode);
        f.Select(mode);
    };
    auto enableTeamFormats = [&f] {
        f.SetEnabled(FormatOption::Relay, true);
        f.SetEnabled(FormatOption::NineBouts, true);
        f.SetAll9Enabled(true);
    };
    switch (Competition().CompetitionMode) {
    case CompetitionMode::SingleBout:
        for (FormatOption o : {FormatOption::Pool, FormatOption::DE, FormatOption::Team}) f.SetEnabled(o, true);
        if (f.Selected(FormatOption::DE)) {
            for (FormatOption o : {FormatOption::ThreePeriods, FormatOption::TwoPeriods, FormatOption::BestOf3})
                f.SetEnabled(o, true);
            // The scoreboard's period option follows the format: three periods pass 3, two periods
            // 2, and best of three passes 1.
            if (f.Selected(FormatOption::ThreePeriods)) engine::SelectPeriodOption(3);
            if (f.Selected(FormatOption::TwoPeriods)) engine::SelectPeriodOption(2);
            if (f.Selected(FormatOption::BestOf3)) engine::SelectPeriodOption(1);
        }
        if (f.Selected(FormatOption::Team)) enableTeamFormats();
        break;
    case CompetitionMode::Pool: onlyMode(FormatOption::Pool); break;
    case CompetitionMode::DirectElimination: onlyMode(FormatOption::DE); break;
    case CompetitionMode::Team:
        onlyMode(FormatOption::Team);
        enableTeamFormats();
        break;
    }
}

// The text controls are sorted out first and get their keys untouched. Any other key is swallowed,
// even one without a command, and starts the 500 ms wait after which the window is asked to take
// the focus back.
bool ConfigScreen::KeyDown(int vk, const QString& focusedControl) {
    if (IsTextControl(focusedControl)) return false;
    PictureSources& pictures = ThePictureSources();
    switch (vk) {
    case 78:
    case 71:
        // N and G: the hand-held remote's reset key sends G, so neither clears without the
        // button being there to press and a yes from the operator.
        if (ClearAllEnabled && ConfirmClearAll()) ClearAllOrUndo();
        break;
    case 13:
        if (focusedControl == QLatin1String("chkLocalControl")) {
            // The tick is tested before ClickModeBox() changes it. Enter on a ticked "Local" moves
            // the focus on to chkUseCyrano and then unticks "Local"; on an unticked one the focus
            // stays and the box is ticked. The branch below does the same in the other direction.
            if (LocalControl) Focus(QStringLiteral("chkUseCyrano"));
            ClickModeBox(ModeBox::Local, !LocalControl);
        } else if (focusedControl == QLatin1String("chkUseCyrano")) {
            if (UseCyrano) Focus(QStringLiteral("chkLocalControl"));
            ClickModeBox(ModeBox::FencingTime, !UseCyrano);
        } else if (focusedControl == QLatin1String("chkEnCyrano")) {
            ClickModeBox(ModeBox::Cyrano, !EnCyrano);
        } else if (focusedControl == QLatin1String("chkUseFTP")) {
            pictures.UseFtpClicked(!pictures.Values.UseFTP);
        } else if (focusedControl == QLatin1String("chkDeleteOldFile")) {
            DeleteOldFileClicked(!pictures.Values.DeleteOldFile);
        } else if (focusedControl == QLatin1String("chkLooseMatch")) {
            pictures.LooseMatchClicked(!pictures.Values.LooseMatch);
        } else if (focusedControl == QLatin1String("chkTightMatch")) {
            pictures.TightMatchClicked(!pictures.Values.TightMatch);
        }
        emit changed();
        break;
    case 219: CallTech(); break;
    case 221: CallMed(); break;
    default: break;
    }
    tmrFTPInfo_.start(kFocusBackMs);
    return true;
}

// The question follows undoOffered_, the same flag by which ClearAllOrUndo() chooses between
// clearing and undoing, so the text fits what a yes will do. The result 1 stands for the first
// button, "Yes". KeyDown() asks this; a click on the button goes straight to ClearAllOrUndo().
bool ConfigScreen::ConfirmClearAll() {
    const QString text = undoOffered_ ? QStringLiteral("Bring back the competition as it was before Clear All?")
                                      : QStringLiteral("Clear the whole competition: competitors, bouts and results?");
    return ShowMessage(text, QStringLiteral("Yes"), QStringLiteral("No"), ClearAllCaption()) == 1;
}

bool ConfigScreen::CommitStrip(const QString& text) {
    engine::DefaultsState& d = engine::Defaults();
    // The lookup works on a copy, so that the strip keeps the text exactly as the operator gave
    // it, whatever happens to the name on the way to its number.
    QString name = text;
    const int number = StripNameToNumber(name, engine::StartUpFiles().StripNames);
    if (!StripPortsValid(number)) {
        ShowToast(
            QStringLiteral("Strip \"%1\" cannot be used: its number %2 gives no network port. The strip stays %3.")
                .arg(text, QString::number(number), strip_.isEmpty() ? QStringLiteral("as it was") : strip_),
            true, 0, QStringLiteral("Strip Number"));
        // The box falls back to the strip in force, and the title and the defaults are written
        // again from it. Before a first strip has been accepted strip_ is empty: the box is
        // emptied then and the defaults stay untouched.
        stripText_ = strip_;
        if (!strip_.isEmpty()) {
            d.StripName = strip_;
            d.StripNumberText = QString::number(stripNumber_);
            engine::UpdateTitle();
        }
        emit changed();
        return false;
    }
    // An empty strip_ means that no strip has been accepted yet, so the first one counts as a move
    // even if its number equals the starting value of stripNumber_. Later, two names that lead to
    // the same number are no move.
    const bool moved = number != stripNumber_ || strip_.isEmpty();
    stripText_ = strip_ = text;
    stripNumber_ = number;
    d.StripName = text;
    d.StripNumberText = QString::number(number);
    engine::UpdateTitle();
    // The same strip again (leaving the box, a restore) keeps the remotes where they are.
    if (moved) Input().SetStripPorts(number);
    emit changed();
    return true;
}

// Settles the three ticks first and tells the link afterwards. From FencingTime, ticking Cyrano
// gives EnCyrano true with UseCyrano and LocalControl false; unticking Cyrano again finds the
// other link box empty and so returns to "Local".
void ConfigScreen::ClickModeBox(ModeBox box, bool ticked) {
    switch (box) {
    case ModeBox::Local:
        LocalControl = ticked;
        // Returning here skips ApplyMode(), so the link keeps its mode while no box is ticked.
        if (!ticked) {
            emit changed();
            return;
        }
        UseCyrano = EnCyrano = false;
        break;
    case ModeBox::FencingTime:
    case ModeBox::Cyrano: {
        // The references let one piece of code serve both link boxes: `mine` is the box clicked,
        // `other` its rival.
        bool& mine = box == ModeBox::Cyrano ? EnCyrano : UseCyrano;
        bool& other = box == ModeBox::Cyrano ? UseCyrano : EnCyrano;
        mine = ticked;
        if (ticked) {
            other = false;
            LocalControl = false;
        } else if (!other) {
            LocalControl = true;
        }
        break;
    }
    }
    Link().ApplyMode();
    emit changed();
}

void ConfigScreen::OfferUndo(bool offered) {
    undoOffered_ = offered;
    emit changed();
}

// The timer starts over on both turns, so a cancellation is announced for a full minute too.
// Pressed at 0 s and again at 20 s, the call is announced until 20 s and its cancellation until 80
// s. The call itself stays on after its minute, because medCallOn_ changes only by another press
// or Reset().
void ConfigScreen::CallMed() {
    tmrMedCall_.stop();
    tmrMedCall_.start(kCallAnnounceMs);
    medCallOn_ = !medCallOn_;
    emit changed();
}

void ConfigScreen::CallTech() {
    tmrTechCall_.stop();
    tmrTechCall_.start(kCallAnnounceMs);
    techCallOn_ = !techCallOn_;
    emit changed();
}

// The timer decides whether a call is mentioned, the flag which of its two texts is used. For
// strip "5" a fresh medical call gives "!!Med to Strip 5" and, once cancelled, "!!Cancel Med on
// 5". With both timers running the medical text comes first; with neither the list is empty.
QStringList ConfigScreen::CallAnnouncements() const {
    const QString strip = engine::Defaults().StripName;
    QStringList texts;
    if (tmrMedCall_.isActive())
        texts << QStringLiteral("!!") +
                     (medCallOn_ ? QStringLiteral("Med to Strip ") : QStringLiteral("Cancel Med on ")) + strip;
    if (tmrTechCall_.isActive())
        texts << QStringLiteral("!!") +
                     (techCallOn_ ? QStringLiteral("Tech to Strip ") : QStringLiteral("Cancel Tech on ")) + strip;
    return texts;
}

// One button with two meanings, told apart by undoOffered_. The undo copy is written before the
// sheets are cleared, since afterwards there would be nothing left to save, and the undo is
// offered only once the clearing has gone through.
void ConfigScreen::ClearAllOrUndo() {
    if (undoOffered_) {
        engine::LoadStatus(QStringLiteral("undo"));
        undoOffered_ = false;
        FlushKeys();
        Focus(QStringLiteral("cmdDone"));
        emit changed();
        return;
    }
    // Without an undo copy the clearing could not be taken back: nothing is cleared then.
    if (!engine::SaveStatus(QStringLiteral("undo"))) {
        ShowToast(QStringLiteral("Nothing was cleared: the undo copy could not be saved."), true, 0, kClearAllCaption);
        return;
    }
    SavedStatus().AssignmentLoaded = false;
    Sheets().ClearAll();
    CompetitionFormat& f = TheFormat();
    for (FormatOption o :
         {FormatOption::Pool, FormatOption::DE, FormatOption::Team, FormatOption::Relay, FormatOption::NineBouts})
        f.SetEnabled(o, true);
    // The empty state is saved under another name than the undo copy, which therefore still holds
    // the competition as it was.
    engine::SaveStatus(QStringLiteral("status"));
    undoOffered_ = true;
    if (visible_) emit focusWindowRequested();
    // The cleared competition was what locked the link boxes in Activate(), so they are released
    // here.
    FreeModeBoxes();
    Link().ForgetCompletedAssignment();
    Focus(QStringLiteral("cmdDone"));
    emit changed();
}

// The competition mode is settled first, from the number of competitors and the chosen format;
// periods, bout format and the return of the input follow. With competitors entered it can stop
// halfway and leave the screen up.
void ConfigScreen::Done() {
    // Leaving the screen ends the offer to undo: the button reads "Clear All !" again the next
    // time.
    undoOffered_ = false;
    FlushKeys();
    PanelTop = kPanelClosedTop;
    CompetitionFormat& f = TheFormat();
    // Without competitors there is no competition, so the mode falls back to single bouts
    // whichever option is selected. The three modes can be chosen again, while the formats below
    // them are disabled.
    if (Competition().FencerCount == 0) {
        Sheets().SetCompetitionMode(CompetitionMode::SingleBout);
        for (FormatOption o : {FormatOption::Pool, FormatOption::DE, FormatOption::Team}) f.SetEnabled(o, true);
        for (FormatOption o : {FormatOption::ThreePeriods, FormatOption::TwoPeriods, FormatOption::BestOf3,
                               FormatOption::Relay, FormatOption::NineBouts})
            f.SetEnabled(o, false);
        // There may be no scoreboard yet, so the pointer is checked before its label and button
        // are set.
        if (board::Scoreboard* b = board::CurrentBoard()) {
            b->FormatLabel()->setText(QString());
            b->CommandButton(4)->setText(QStringLiteral("Reset"));
        }
        engine::EnablePeriodOptions(true, true, true);
        engine::SetCurrentPeriod(1);
    } else {
        Sheets().SetCompetitionMode(ModeOf(f.Options().Kind));
        const auto& flags = BoardFocus().Flags;
        // When this returns, the mode is set and the undo offer gone, but the screen is still
        // visible, SheetOpen still set, and periods and bout format are not applied. Pressing
        // "Done" again after those windows are closed completes the work.
        if (flags.SoundSettingsOpen || flags.TimeDefaultsOpen) {
            // Those windows are finished first; the screen stays up.
            if (flags.SoundSettingsOpen) FocusWindowNamed(QStringLiteral("frmSoundGamePad"));
            if (flags.TimeDefaultsOpen) FocusWindowNamed(QStringLiteral("frmTimeDefaults"));
            emit changed();
            return;
        }
    }
    engine::SetPeriods();
    engine::Defaults().StripNumberText = QStringLiteral("# ") + stripText_;
    FlushKeys();
    Hide();
    Link().DismissKeyPad();
    Board().SetCommandSlider(4);
    engine::SetBoutFormat();
    BoardFocus().Flags.SheetOpen = false;
    // A visible double-strip window gets the focus instead, and the main timer is then not started
    // from here.
    if (!DoubleStripLink().FocusWindowIfVisible()) StartMainAppTimer();
    engine::RaiseBoutChange({BoutPart::Progress});
    emit changed();
}

void ConfigScreen::DoubleStripClicked() {
    // The window is shown before Done() runs, so that Done() can find it visible and hand it the
    // focus instead of starting the main timer.
    DoubleStripLink().ShowWindow();
    Done();
}

void ConfigScreen::QuickSetupClicked() {
    Done();
    // Done() may have started the main timer for the scoreboard. It has to be stopped after that
    // call, as the input now goes to the Quick Setup sheet.
    StopMainAppTimer();
    Sheets().ShowQuickSetup();
}

void ConfigScreen::SetupFencersClicked() {
    // Written here as well because Done() can return before it reaches its own line for this text.
    engine::Defaults().StripNumberText = QStringLiteral("# ") + stripText_;
    Done();
    StopMainAppTimer();
    Sheets().ShowFencerEntry();
    ThePictureSync().Activate();
}

void ConfigScreen::ScoreSheetClicked() {
    // Checked before Done(), so that the configuration screen is still up after the message.
    if (Competition().FencerCount < 1) {
        ShowMessage(QStringLiteral("You must enter some competitors first."), QString(), QStringLiteral(" "),
                    QStringLiteral("No Fencers Entered"), true);
        return;
    }
    Done();
    // While NextFlasherOn is set, the click resets the bout and no sheet is shown.
    if (engine::Bout().NextFlasherOn) {
        engine::ResetBout();
        return;
    }
    Sheets().ShowSheet(ModeOf(TheFormat().Options().Kind));
}

void ConfigScreen::KeyPadClicked() {
    if (Link().KeyPadVisible() && engine::Clock().ClockHalted) return;
    Link().ShowKeyPad();
}

void ConfigScreen::FreeModeBoxes() {
    UseCyranoEnabled = EnCyranoEnabled = LocalControlEnabled = true;
    emit changed();
}

void ConfigScreen::BeginClicked() {
    Link().Begin();
}

void ConfigScreen::MonitorClicked() {
    Link().ShowTrafficMonitor();
}

void ConfigScreen::SoundConfigClicked() {
    Done();
    // Tested after Done(): with the clock running, a click closes the configuration screen and
    // opens nothing more.
    if (engine::Clock().ClockHalted) OpenWindowNamed(QStringLiteral("frmSoundGamePad"));
}

void ConfigScreen::TimingConfigClicked() {
    Done();
    if (engine::Clock().ClockHalted) ShowWeaponParameters();
}

void ConfigScreen::TaskBarClicked() {
    ShowTaskbar(!MainModule().TaskbarShown);
}

void ConfigScreen::AboutClicked() {
    Done();
    engine::ShowLinkStats();
    ShowAbout();
}

void ConfigScreen::OtherDoneClicked() {
    // Both parked heights lead to the shown one: 6320, left by Done(), and 6360 are above the
    // limit of 5000, so the panel goes to 3960. From 3960 it goes to 6360.
    PanelTop = PanelParked() ? kPanelShownTop : kPanelParkedTop;
    Focus(QStringLiteral("cmdDone"));
    emit changed();
}

void ConfigScreen::ShowFTPInfoClicked() {
    if (PanelParked()) {
        // PanelTop changes before the focus is requested, because the window sends the focus on to
        // cmdDone as long as the panel counts as parked.
        PanelTop = kPanelShownTop;
        Focus(QStringLiteral("cmdOtherDone"));
    } else {
        PanelTop = kPanelParkedTop;
        Focus(QStringLiteral("cmdShowFTPInfo"));
    }
    emit changed();
    // The server is asked on showing and on parking alike, provided FTP is a source.
    if (ThePictureSources().Values.UseFTP) ThePictureSources().GetFTPStatus();
    tmrFTPInfo_.start(kFocusBackMs);
}

void ConfigScreen::RefreshGFXClicked() {
    RequestPictureSync();
}

void ConfigScreen::DeleteOldFileClicked(bool ticked) {
    // The value is written straight into the picture sources, so their changed() has to be emitted
    // from here for whoever listens to them.
    ThePictureSources().Values.DeleteOldFile = ticked;
    emit ThePictureSources().changed();
    LeftDeleteOldFile();
    emit changed();
}

// Also called when the box loses the focus. That happens when the window is hidden too, and then
// no focus may be requested; Hide() has cleared visible_ by that time.
void ConfigScreen::LeftDeleteOldFile() {
    if (visible_) Focus(QStringLiteral("cmdOtherDone"));
}

void ConfigScreen::CloseConfigSoon() {
    tmrCloseConfig_.start(kCloseDelayMs);
}

void ConfigScreen::CloseSheetsSoon() {
    tmrCloseScoreSheets_.start(kCloseDelayMs);
}

// Takes back a CloseSheetsSoon() whose second has not run out yet; with nothing pending it does no
// harm.
void ConfigScreen::KeepSheetsUp() {
    tmrCloseScoreSheets_.stop();
}

// Closes without the settling of Done(): mode, periods and format stay as they are. The flag is
// cleared even if the screen was hidden already.
void ConfigScreen::CloseConfigTick() {
    if (visible_) Hide();
    BoardFocus().Flags.SheetOpen = false;
    UpdateBoardActive();
}

void ConfigScreen::CloseSheetsTick() {
    if (visible_) Hide();
    // A true result ends the tick here: SheetOpen stays set and the board's activity is not looked
    // at again.
    if (Sheets().HideSheetsButTeam()) return;
    BoardFocus().Flags.SheetOpen = false;
    UpdateBoardActive();
}

void ConfigScreen::StartAutoEndTimer() {
    tmrAutoEnd_.start(kAutoEndMs);
}

void ConfigScreen::StopAutoEndTimer() {
    tmrAutoEnd_.stop();
}

// Without the link the wait only starts over: the countdown to the automatic reset is the
// link's.
void ConfigScreen::AutoEndTick() {
    if (!Link().On()) {
        tmrAutoEnd_.start(kAutoEndMs);
        return;
    }
    engine::Windows().ShowBreak(engine::BreakKind::AutoReset);
}

// Built on the first call and kept until the program ends, so its state outlasts a window that is
// destroyed and made anew.
ConfigScreen& TheConfigScreen() {
    static ConfigScreen screen;
    return screen;
}

}  // namespace kaq::settings
