/*
 * Builds the configuration window and keeps it in step with ConfigScreen and CompetitionFormat,
 * which hold the state. Clicks and typed text are passed to those two; when either emits
 * changed(), Refresh() copies their state back into the controls. Build() has to run before
 * Connect(), which looks buttons up by object name, and before Refresh(), which writes to them.
 * Keys go through keyPreview() to the screen first, and the event filter follows the focus for the
 * format options, the parked panel and the button colours. One instance is kept behind a guarded
 * pointer and made on request.
 */
#include "settings/config_window.h"

#include "settings/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialog.h"
#include "engine/start_up.h"
#include "platform/key_state.h"
#include "platform/window_place.h"
#include "settings/config_screen.h"
#include "settings/picture_source_panel.h"

namespace kaq::settings {
namespace {

// The window's client area: 8070 x 6390 twips.
constexpr int kWidthTwips = 8070;
// The panel's height below follows from this: (6390 - 3960) / 15 = 162 pixels, at 15 twips to the
// pixel.
constexpr int kHeightTwips = 6390;
// The panel fills the window from its shown top down.
constexpr int kPanelHeight = (kHeightTwips - kPanelShownTop) / 15;

int Px(int twips) {
    return platform::TwipsToPixels(twips);
}

// Sets two palette roles because push buttons take their face from Button and plain widgets their
// ground from Window, which is painted only with autoFillBackground on. The value is in Windows
// order, blue highest: 0x0000FF is red and 0x00FFFF yellow.
void SetBackColour(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, FromWindowsColour(bgr));
    p.setColor(QPalette::Window, FromWindowsColour(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetForeColour(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, FromWindowsColour(bgr));
    w->setPalette(p);
}

// The three picture buttons' faces, drawn here: an "i" for About, a stopwatch for the weapon
// parameters and a loudspeaker for the sounds.
QIcon Face(const char* kind) {
    QPixmap pixmap(40, 40);
    // A new pixmap has undefined contents, so it is cleared before the drawing; the button's
    // colour then shows around the shape.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    const QString k = QLatin1String(kind);
    if (k == QLatin1String("about")) {
        p.setBrush(QColor(0x20, 0x60, 0xC0));
        p.drawEllipse(3, 3, 34, 34);
        p.setFont(PixelFont(QStringLiteral("Times New Roman"), 26, true));
        p.drawText(QRect(3, 3, 34, 34), Qt::AlignCenter, QStringLiteral("i"));
    } else if (k == QLatin1String("timing")) {
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawEllipse(5, 7, 30, 30);
        // The hands start at (20, 22), the middle of the circle drawn from (5, 7) with a width of
        // 30. The short line at the top is the stopwatch's button.
        p.drawLine(20, 22, 20, 12);
        p.drawLine(20, 22, 28, 26);
        p.drawLine(16, 3, 24, 3);
    } else {
        // Any kind other than "about" and "timing" ends here and gets the loudspeaker.
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        const QPointF cone[] = {{6, 15}, {14, 15}, {24, 6}, {24, 34}, {14, 25}, {6, 25}};
        p.drawPolygon(cone, 6);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
        // at -60 and spanning 120 degrees gives an arc open to the left, like a sound wave leaving
        // the cone.
        p.drawArc(20, 11, 12, 18, -60 * 16, 120 * 16);
        p.drawArc(22, 5, 16, 30, -60 * 16, 120 * 16);
    }
    return QIcon(pixmap);
}

QPushButton* PictureButton(QWidget* parent, const char* name, const char* face, const char* tip, int x, int y) {
    auto* b = Named(new QPushButton(parent), name, x, y, 48, 48);
    b->setIcon(Face(face));
    b->setIconSize(QSize(40, 40));
    b->setToolTip(QLatin1String(tip));
    // The faces are drawn in white strokes and need a dark ground to be seen. For cmdAbout this
    // black is replaced later, as PaintColours() gives it the screen's AboutColour.
    SetBackColour(b, 0);
    return b;
}

// A QPointer turns null by itself when the window is deleted, so TheConfigWindow() can tell that
// it has to build a new one.
QPointer<ConfigWindow>& Holder() {
    static QPointer<ConfigWindow> window;
    return window;
}

}  // namespace

ConfigWindow::ConfigWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmConfig"), parent) {
    setWindowTitle(QStringLiteral("Configuration and Settings"));
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));
    Build();
    Connect();
    setDefaultButton(cmdDone_);
    // The connections were made just now and no changed() has reached the window yet, so the first
    // filling is asked for directly.
    Refresh();
}

void ConfigWindow::Build() {
    BuildFormat();
    BuildLink();
    BuildCommands();
    BuildPicturePanel();
}

void ConfigWindow::BuildFormat() {
    auto* setting = Named(new QGroupBox(QStringLiteral("Competition Settings"), this), "fraSetting", 8, 4, 262, 194);
    // The place in options_ is the option's FormatOption value: Connect() and Refresh() cast the
    // index straight to that type. Places 0 to 2 hold the modes, 3 to 6 the DE formats, and 7 and
    // 8 the team formats. Reordering them here without the enumeration would tie buttons to the
    // wrong options.
    options_[0] = Named(new QRadioButton(QStringLiteral("Pool"), setting), "optPool", 10, 22, 72, 22);
    options_[1] = Named(new QRadioButton(QStringLiteral("DE"), setting), "optDE", 92, 22, 60, 22);
    options_[2] = Named(new QRadioButton(QStringLiteral("Team"), setting), "optTeam", 166, 22, 80, 22);
    auto* de = Named(new QGroupBox(QStringLiteral("Format"), setting), "fraDE", 8, 50, 122, 136);
    const char* deNames[] = {"opt3Periods", "opt2Periods", "optY10", "optBest2of3"};
    const char* deCaptions[] = {"3 Periods", "2 Periods", "Y10 2 Periods", "Best 2 of 3"};
    // Names and captions are matched by position, so both arrays must stay in the same order. The
    // tops are 22, 48, 74 and 100, which keeps the last button, 22 high, inside the box of 136.
    for (int i = 0; i < 4; ++i)
        options_[3 + i] =
            Named(new QRadioButton(QLatin1String(deCaptions[i]), de), deNames[i], 8, 22 + 26 * i, 110, 22);
    auto* team = Named(new QGroupBox(QStringLiteral("Format"), setting), "fraTeam", 134, 50, 120, 136);
    options_[7] = Named(new QRadioButton(QStringLiteral("Relay"), team), "optTeamRelay", 8, 22, 106, 22);
    options_[8] = Named(new QRadioButton(QStringLiteral("Best 5 of 9"), team), "optTeam5of9", 8, 48, 106, 22);
    chkAll9_ = Named(new QCheckBox(QStringLiteral("Fence All 9"), team), "chkAll9", 8, 84, 106, 22);
    // Left to itself, Qt would untick the neighbours of a clicked radio button and refuse to
    // untick the last one by code. CompetitionFormat decides what is selected, so Refresh() must
    // be able to set and clear each button freely.
    for (QRadioButton* o : options_) o->setAutoExclusive(false);

    Named(new QLabel(QStringLiteral("Strip Number"), this), "lblStripID", 10, 206, 96, 22);
    cboStripNum_ = Named(new QComboBox(this), "cboStripNum", 110, 204, 160, 26);
    cboStripNum_->setEditable(true);
    // Typed text does not join the list, whose entries come from FillStripList() alone.
    cboStripNum_->setInsertPolicy(QComboBox::NoInsert);
    cboStripNum_->setFont(PixelFont(QStringLiteral("Courier New"), 14, true));
    cboStripNum_->setMaxVisibleItems(12);

    cmdClearAll_ = Named(new QPushButton(kClearAllCaption, this), "cmdClearAll", 8, 238, 128, 30);
    SetBackColour(cmdClearAll_, 0x0000FF);
    cmdQuickSetup_ = Named(new QPushButton(QStringLiteral("Quick Setup"), this), "cmdQuickSetup", 142, 238, 128, 30);
}

void ConfigWindow::BuildLink() {
    auto* control = Named(new QGroupBox(QStringLiteral("Control"), this), "fraControl", 280, 4, 250, 74);
    chkLocalControl_ = Named(new QCheckBox(QStringLiteral("Local"), control), "chkLocalControl", 10, 22, 100, 22);
    chkUseCyrano_ = Named(new QCheckBox(QStringLiteral("FT<>KAQ"), control), "chkUseCyrano", 120, 22, 120, 22);
    chkEnCyrano_ = Named(new QCheckBox(QStringLiteral("Cyrano<>KAQ"), control), "chkEnCyrano", 10, 46, 140, 22);

    auto* call = Named(new QGroupBox(QStringLiteral("Call"), this), "fraCall", 280, 80, 250, 56);
    cmdCallMed_ = Named(new QPushButton(QStringLiteral("Med"), call), "cmdCallMed", 10, 22, 110, 26);
    cmdCallTech_ = Named(new QPushButton(QStringLiteral("Tech"), call), "cmdCallTech", 130, 22, 110, 26);

    auto* cyrano = fraCyrano_ = Named(new QGroupBox(QStringLiteral("Cyrano"), this), "fraCyrano", 280, 140, 250, 128);
    chkCyranoLog_ = Named(new QCheckBox(QStringLiteral("Logging"), cyrano), "chkCyranoLog", 6, 20, 76, 22);
    chkAutoBegin_ = Named(new QCheckBox(QStringLiteral("Auto Begin"), cyrano), "chkAutoBegin", 82, 20, 88, 22);
    chkAutoEnd_ = Named(new QCheckBox(QStringLiteral("Auto End"), cyrano), "chkAutoEnd", 170, 20, 78, 22);
    cmdCyranoBegin_ = Named(new QPushButton(QStringLiteral("Begin"), cyrano), "cmdCyranoBegin", 8, 46, 72, 28);
    cmdShowKeyPad_ = Named(new QPushButton(QStringLiteral("Key Pad"), cyrano), "cmdShowKeyPad", 86, 46, 76, 28);
    shpCyranoStatus_ = Named(new QFrame(cyrano), "shpCyranoStatus", 172, 50, 20, 20);
    shpCyranoStatus_->setFrameShape(QFrame::Box);
    lblCyranoActive_ = Named(new QLabel(cyrano), "lblCyranoActive", 198, 50, 48, 20);
    Named(new QLabel(QStringLiteral("IP:"), cyrano), "Label3", 8, 80, 22, 20);
    lblIP_ = Named(new QLabel(cyrano), "lblIP", 32, 80, 130, 20);
    Named(new QPushButton(QStringLiteral("Monitor"), cyrano), "cmdCyranoMonitor", 166, 76, 76, 24);
    lblAssigned_ = Named(new QLabel(QStringLiteral("Nothing Assigned"), cyrano), "lblAssigned", 8, 102, 234, 20);
}

void ConfigWindow::BuildCommands() {
    // A button without a member variable is reached later by its object name, from Connect(),
    // Refresh() or FocusControl(). The names also serve as the strings that ConfigScreen passes to
    // Focus(), so a name changed here must be changed there too.
    Named(new QPushButton(QStringLiteral("Show Score Sheet"), this), "cmdScoreSheet", 8, 276, 128, 30);
    Named(new QPushButton(QStringLiteral("Setup Competitors"), this), "cmdSetupFencers", 142, 276, 128, 30);
    Named(new QPushButton(QStringLiteral("Double Strip"), this), "cmdDoubleStrip", 280, 276, 120, 30);
    Named(new QPushButton(QStringLiteral("Task Bar"), this), "cmdTaskBar", 406, 276, 124, 30);
    Named(new QPushButton(QStringLiteral(" FTP   Info"), this), "cmdShowFTPInfo", 8, 314, 128, 30);
    Named(new QPushButton(QStringLiteral("Check New FTP Data"), this), "cmdRefreshGFX", 142, 314, 128, 30);
    cmdAbout_ = PictureButton(this, "cmdAbout", "about", "About KAQ", 280, 356);
    cmdTiming_Config_ = PictureButton(this, "cmdTiming_Config", "timing", "Weapon Parameters and Defaults", 336, 356);
    cmdSound_Config_ = PictureButton(this, "cmdSound_Config", "sound", "Sound Configuration", 392, 356);
    cmdDone_ = Named(new QPushButton(QStringLiteral("Done"), this), "cmdDone", 448, 356, 82, 48);
}

void ConfigWindow::BuildPicturePanel() {
    // width() is already the final width here, because the constructor fixes the window's size
    // before it calls Build().
    fraFTPInfo_ =
        Named(new QGroupBox(QStringLiteral("ftp"), this), "fraFTPInfo", 0, Px(kPanelParkedTop), width(), kPanelHeight);
    // The panel lies over the lower rows of buttons when shown, and without a filled ground they
    // would show through.
    fraFTPInfo_->setAutoFillBackground(true);
    // Made without a parent and handed to the panel. Connect() looks it up below this window, so
    // it has to have its place in the panel by then.
    cmdOtherDone_ = new QPushButton(QStringLiteral("Done"));
    cmdOtherDone_->setObjectName(QStringLiteral("cmdOtherDone"));
    auto* panel = new PictureSourcePanel(fraFTPInfo_, cmdOtherDone_);
    panel->setGeometry(0, 16, width(), kPanelHeight - 16);
    // The box is created by the panel and kept here because the window handles its click and its
    // loss of focus itself.
    chkDeleteOldFile_ = panel->findChild<QCheckBox*>(QStringLiteral("chkDeleteOldFile"));
}

void ConfigWindow::Connect() {
    ConfigScreen& screen = TheConfigScreen();
    CompetitionFormat& format = TheFormat();
    // Passing `this` as the context ends these connections together with the window. The screen
    // and the format objects can outlive it and would otherwise call into a deleted window.
    connect(&screen, &ConfigScreen::changed, this, [this] { Refresh(); });
    connect(&format, &CompetitionFormat::changed, this, [this] { Refresh(); });
    connect(&format, &CompetitionFormat::focusBack, this, [this] {
        if (isVisible()) activateWindow();
    });
    connect(&screen, &ConfigScreen::showRequested, this, [this] { Open(); });
    connect(&screen, &ConfigScreen::hideRequested, this, [this] {
        hide();
        markOpen(false);
    });
    connect(&screen, &ConfigScreen::focusRequested, this, [this](const QString& name) { FocusControl(name); });
    // The request may come from a timer 500 ms after a key, when the window can already be closed;
    // a hidden one is not activated.
    connect(&screen, &ConfigScreen::focusWindowRequested, this, [this] {
        if (isVisible()) activateWindow();
    });

    // clicked() comes from the user, not from setChecked(), so the ticks set by Refresh() do not
    // come back as new choices.
    for (int i = 0; i < kFormatOptionCount; ++i)
        connect(options_[i], &QRadioButton::clicked, this, [i] { TheFormat().Select(static_cast<FormatOption>(i)); });
    connect(chkAll9_, &QCheckBox::clicked, this, [](bool on) { TheFormat().SetFenceAll9(on); });

    connect(cboStripNum_, &QComboBox::activated, this,
            [this](int index) { TheConfigScreen().CommitStrip(cboStripNum_->itemText(index)); });
    // The screen is told of each edit while the strip is being typed. Otherwise the next Refresh()
    // would see a box that differs from StripText() and overwrite the half-typed name.
    connect(cboStripNum_->lineEdit(), &QLineEdit::textEdited, this,
            [](const QString& text) { TheConfigScreen().TypeStripText(text); });
    // Qt sends this for Enter and for leaving the box. The comparison with the strip in force
    // keeps an unchanged text from being committed again.
    connect(cboStripNum_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cboStripNum_->currentText() != TheConfigScreen().Strip())
            TheConfigScreen().CommitStrip(cboStripNum_->currentText());
    });

    // Ties a button, found by name, to a ConfigScreen method without arguments. The lookup gives
    // null for a name that Build() did not create as a push button, and such a button would then
    // stay without effect.
    auto button = [this](const char* name, void (ConfigScreen::*op)()) {
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                [op] { (TheConfigScreen().*op)(); });
    };
    button("cmdClearAll", &ConfigScreen::ClearAllOrUndo);
    button("cmdDone", &ConfigScreen::Done);
    button("cmdCallMed", &ConfigScreen::CallMed);
    button("cmdCallTech", &ConfigScreen::CallTech);
    button("cmdDoubleStrip", &ConfigScreen::DoubleStripClicked);
    button("cmdQuickSetup", &ConfigScreen::QuickSetupClicked);
    button("cmdSetupFencers", &ConfigScreen::SetupFencersClicked);
    button("cmdScoreSheet", &ConfigScreen::ScoreSheetClicked);
    button("cmdShowKeyPad", &ConfigScreen::KeyPadClicked);
    button("cmdCyranoBegin", &ConfigScreen::BeginClicked);
    button("cmdCyranoMonitor", &ConfigScreen::MonitorClicked);
    button("cmdSound_Config", &ConfigScreen::SoundConfigClicked);
    button("cmdTiming_Config", &ConfigScreen::TimingConfigClicked);
    button("cmdTaskBar", &ConfigScreen::TaskBarClicked);
    button("cmdAbout", &ConfigScreen::AboutClicked);
    button("cmdOtherDone", &ConfigScreen::OtherDoneClicked);
    button("cmdShowFTPInfo", &ConfigScreen::ShowFTPInfoClicked);
    button("cmdRefreshGFX", &ConfigScreen::RefreshGFXClicked);

    // For flags that stand alone: the tick is written into the field and changed() emitted on the
    // screen's behalf. The three mode boxes depend on one another and therefore go through
    // ClickModeBox() by way of the helper below.
    auto box = [this](QCheckBox* check, bool ConfigScreen::*member) {
        connect(check, &QCheckBox::clicked, this, [member](bool on) {
            TheConfigScreen().*member = on;
            emit TheConfigScreen().changed();
        });
    };
    auto modeBox = [this](QCheckBox* check, ConfigScreen::ModeBox which) {
        connect(check, &QCheckBox::clicked, this, [which](bool on) { TheConfigScreen().ClickModeBox(which, on); });
    };
    modeBox(chkLocalControl_, ConfigScreen::ModeBox::Local);
    modeBox(chkUseCyrano_, ConfigScreen::ModeBox::FencingTime);
    modeBox(chkEnCyrano_, ConfigScreen::ModeBox::Cyrano);
    box(chkCyranoLog_, &ConfigScreen::CyranoLog);
    box(chkAutoBegin_, &ConfigScreen::AutoBegin);
    box(chkAutoEnd_, &ConfigScreen::AutoEnd);
    connect(chkDeleteOldFile_, &QCheckBox::clicked, this, [](bool on) { TheConfigScreen().DeleteOldFileClicked(on); });
}

// Clearing the list empties the edit field, and the first item added would then become the current
// text. The strip shown is therefore saved before and put back afterwards.
void ConfigWindow::FillStripList(const QStringList& choices) {
    const QString text = cboStripNum_->currentText();
    cboStripNum_->clear();
    cboStripNum_->addItems(choices);
    cboStripNum_->setEditText(text);
}

// Copies state in one direction, from the screen and the format into the controls. It runs on
// every changed() of either object, so it must not call anything that emits changed() itself.
void ConfigWindow::Refresh() {
    const ConfigScreen& s = TheConfigScreen();
    const CompetitionFormat& f = TheFormat();
    for (int i = 0; i < kFormatOptionCount; ++i) {
        const auto option = static_cast<FormatOption>(i);
        options_[i]->setChecked(f.Selected(option));
        options_[i]->setEnabled(f.Enabled(option));
        // A group of options is one stop of the Tab key, at its selected option.
        options_[i]->setFocusPolicy(f.Selected(option) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    chkAll9_->setChecked(f.FenceAll9());
    chkAll9_->setEnabled(f.All9Enabled());
    // Set only when it differs, since writing the text moves the cursor to its end, which would
    // disturb an operator correcting a name in the middle.
    if (cboStripNum_->currentText() != s.StripText()) cboStripNum_->setEditText(s.StripText());
    cmdClearAll_->setText(s.ClearAllCaption());
    cmdClearAll_->setEnabled(s.ClearAllEnabled);
    cmdQuickSetup_->setEnabled(s.QuickSetupEnabled);
    cmdShowKeyPad_->setEnabled(s.KeyPadEnabled);
    chkLocalControl_->setChecked(s.LocalControl);
    chkUseCyrano_->setChecked(s.UseCyrano);
    chkEnCyrano_->setChecked(s.EnCyrano);
    chkLocalControl_->setEnabled(s.LocalControlEnabled);
    chkUseCyrano_->setEnabled(s.UseCyranoEnabled);
    chkEnCyrano_->setEnabled(s.EnCyranoEnabled);
    chkCyranoLog_->setChecked(s.CyranoLog);
    chkAutoBegin_->setChecked(s.AutoBegin);
    chkAutoEnd_->setChecked(s.AutoEnd);
    cmdCyranoBegin_->setEnabled(s.CyranoBeginEnabled);
    fraCyrano_->setEnabled(s.CyranoFrameEnabled);
    if (auto* setup = findChild<QWidget*>(QStringLiteral("cmdSetupFencers"))) setup->setEnabled(s.SetupFencersEnabled);
    if (auto* formats = findChild<QWidget*>(QStringLiteral("fraSetting"))) formats->setEnabled(s.SettingFrameEnabled);
    lblCyranoActive_->setText(s.CyranoActiveCaption);
    SetForeColour(lblCyranoActive_, s.CyranoActiveColour);
    lblAssigned_->setText(s.AssignedText);
    lblAssigned_->setVisible(s.AssignedVisible);
    lblIP_->setText(s.IpAddress);
    // Parked, the panel is out of sight and out of the focus chain.
    fraFTPInfo_->move(0, Px(s.PanelTop));
    fraFTPInfo_->setVisible(!s.PanelParked());
    // The panel shares its parent with the command buttons and must be lifted above them to cover
    // them.
    if (!s.PanelParked()) fraFTPInfo_->raise();
    PaintColours();
}

// The colours that show state; the control marked as focused keeps its mark until it loses it.
void ConfigWindow::PaintColours() {
    const ConfigScreen& s = TheConfigScreen();
    const QAbstractButton* marked = MarkedControl();
    auto paint = [marked](QAbstractButton* b, unsigned bgr) {
        if (b != marked) SetBackColour(b, bgr);
    };
    paint(cmdCallMed_, s.MedColour());
    paint(cmdCallTech_, s.TechColour());
    paint(cmdAbout_, s.AboutColour);
    // The lamp is a plain frame, not a button, so it cannot be the marked control and is painted
    // without the check.
    SetBackColour(shpCyranoStatus_, s.LinkLamp);
}

// A name that no control bears is ignored. The neutral focus reason matters: eventFilter() does
// not report such a move to CompetitionFormat as one made by the operator.
void ConfigWindow::FocusControl(const QString& name) {
    if (auto* w = findChild<QWidget*>(name)) w->setFocus(Qt::OtherFocusReason);
}

void ConfigWindow::Open() {
    // Filled at each opening, so that the list shows the strip choices as they stand at that
    // moment.
    FillStripList(engine::StartUpFiles().StripChoices);
    // The focus is set while the window may still be hidden; Qt remembers it and applies it when
    // the window becomes active.
    cmdDone_->setFocus(Qt::OtherFocusReason);
    openDialog();
}

// Climbs from the focused widget to the nearest one with a name, so that an unnamed inner part of
// a control reports the control itself. The result is empty when nothing has the focus or no
// widget below the window is named.
QString ConfigWindow::FocusedControlName() const {
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (!w->objectName().isEmpty()) return w->objectName();
    return {};
}

bool ConfigWindow::keyPreview(QKeyEvent* event) {
    // Tab moves between the controls as usual.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    // The keypad flag goes along because Windows has separate key codes for the digits of the
    // number pad.
    const int vk = platform::VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
    // Enter on cmdCallMed, for example, matches none of the boxes in KeyDown(), which still
    // returns true; the button is then pressed below. In the strip box KeyDown() returns false and
    // the key goes on to the box.
    const bool swallowed = TheConfigScreen().KeyDown(vk, FocusedControlName());
    // Enter on a button presses it, as in every dialog; the boxes it toggles are the screen's.
    if (swallowed && vk == 13 && qobject_cast<QPushButton*>(focusWidget())) pressFocusedOrDefault();
    return swallowed;
}

// Swallows releases as keyPreview() does presses. The five names are those of IsTextControl() in
// config_screen.cpp, and a text control added to one list has to be added to the other, or it
// would get just half of its key events.
bool ConfigWindow::keyReleasePreview(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    const QString focused = FocusedControlName();
    return focused != QLatin1String("txtWebFTP") && focused != QLatin1String("txtLocalLAN") &&
           focused != QLatin1String("txtFtpUser") && focused != QLatin1String("txtFtpPassword") &&
           focused != QLatin1String("cboStripNum");
}

// Leaving by the window's frame is treated as "Done", so that mode, periods and input are settled
// in the same way.
void ConfigWindow::frameClosed() {
    TheConfigScreen().Done();
}

bool ConfigWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Tells a move by the operator, with Tab, mouse or shortcut, from focus set by code or
        // returning with the window's activation. Without this, reopening the window could count
        // as arriving at a format option.
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        for (int i = 0; i < kFormatOptionCount; ++i)
            if (watched == options_[i] && moved) TheFormat().FocusArrived(static_cast<FormatOption>(i));
        // Panel controls are out of reach while it is parked: the focus goes on to Done.
        if (watched == cmdOtherDone_ && TheConfigScreen().PanelParked()) {
            cmdDone_->setFocus(Qt::OtherFocusReason);
            // The event ends here, because cmdDone_ has taken the focus by now and the parked
            // button must not act on it.
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == chkDeleteOldFile_) TheConfigScreen().LeftDeleteOldFile();
    const bool handled = KaqDialog::eventFilter(watched, event);
    // Runs after the base class has dealt with the event, since PaintColours() passes over the
    // control that MarkedControl() names. A button that has lost its mark gets its state colour
    // back this way.
    if (event->type() == QEvent::FocusOut) PaintColours();
    return handled;
}

// The window has no parent, so nothing but DestroyConfigWindow() frees it in this code. Until this
// has been called once, there is no ConfigWindow to answer the screen's showRequested().
ConfigWindow* TheConfigWindow() {
    QPointer<ConfigWindow>& window = Holder();
    if (!window) window = new ConfigWindow;
    return window;
}

void DestroyConfigWindow() {
    // Deleting a null pointer does nothing, so this may be called without a window or twice. The
    // guarded pointer is null afterwards, and the next TheConfigWindow() builds a new window.
    delete Holder().data();
}

}  // namespace kaq::settings
