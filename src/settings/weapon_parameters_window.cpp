/*
 * Builds the weapon-parameter dialog and keeps its controls in step with the model
 * WeaponParameters and the settings in engine::TimeDefaults(). Build makes and names the controls,
 * Connect finds them by those names and sends clicks and edits to the model or straight into the
 * settings, and Refresh carries the values back whenever the model signals a change. Refresh
 * writes with the controls' signals blocked, so a value it sets does not return as an edit by the
 * operator. Closing only hides the window; each show or return to the front runs the model's
 * Activate again.
 */
#include "settings/weapon_parameters_window.h"

#include "settings/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/kaq_state.h"
#include "engine/time_defaults.h"
#include "platform/window_place.h"
#include "settings/password_window.h"
#include "settings/weapon_parameters.h"

namespace kaq::settings {
namespace {

// The QPointer turns null by itself when the window is destroyed by any route, so the test in
// TheWeaponParametersWindow makes a new window instead of handing out a dead pointer.
QPointer<WeaponParametersWindow>& Holder() {
    static QPointer<WeaponParametersWindow> window;
    return window;
}

// The controls that carry the focus mark, in their tab order; the last stands apart.
constexpr const char* kTabOrder[] = {
    "cmdDefaultsDone",    "cmd1min",      "cmd5min",  "cmd10min",         "cmdSaveAllDefaults",
    "cmdScan4GP",         "cmdKAQRemote", "cmdDiag",  "cmdTimeRemaining", "cmdParameterDefaults",
    "chkAutoEpeeDefault", "chkFenceAll9", "chkBlack", "optTriangles",     "optNoTriangles",
    "cmdStartUpDefaults"};

// The boxes and options a key toggles while they carry the mark.
bool TogglesOnKey(const QAbstractButton* control) {
    // With no control marked the answer is false, so keyPreview can pass on whatever MarkedControl
    // gives.
    if (!control) return false;
    const QString name = control->objectName();
    return name == QLatin1String("chkAutoEpeeDefault") || name == QLatin1String("chkFenceAll9") ||
           name == QLatin1String("chkBlack") || name == QLatin1String("optTriangles") ||
           name == QLatin1String("optNoTriangles");
}

}  // namespace

// The order matters: Connect and Refresh use the controls that Build makes without testing most of
// them. Refresh comes last so that the controls show the current settings before the window is
// first seen; being blocked, its writes do not reach the connections just made.
WeaponParametersWindow::WeaponParametersWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmTimeDefaults"), parent) {
    setWindowTitle(QStringLiteral("Weapon Parameters and Startup Defaults"));
    Build();
    Connect();
    setOpenFlag(&BoardFocus().Flags.TimeDefaultsOpen);
    setDefaultButton(cmdDefaultsDone_);
    Refresh();
}

// Makes a number list and files it in numbers_ under its control name, the same key by which
// NumberLists() ties it to a setting. That entry is what gives it an edit connection in Connect
// and a value in Refresh. The items go in before Connect runs, so filling the list reports no edit
// to the model. Build then moves the list into its group.
QComboBox* WeaponParametersWindow::NumberCombo(const char* name, bool editable) {
    auto* combo = Named(new QComboBox(this), name);
    combo->setEditable(editable);
    combo->addItems(ListItems(QString::fromLatin1(name)));
    combo->setMinimumWidth(80);
    numbers_.insert(QString::fromLatin1(name), combo);
    return combo;
}

// Lays out the whole window once, from the constructor. A control has to carry its object name and
// end up below this window, because Connect and the tab order look it up with findChild; those
// made without a parent get one when their layout joins the window's.
void WeaponParametersWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Weapon Parameters, Start Up Defaults, and Manual Timers")), "lblTitle"));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);

    // Left: the locked weapon timings, the P-card options and "Access".
    frmWeaponTiming_ = Named(new QGroupBox(QStringLiteral("Weapons Parameters in Milliseconds:")), "frmWeaponTiming");
    auto* timing = new QGridLayout(frmWeaponTiming_);
    const struct {
        const char* name;
        const char* label;
    } timings[] = {
        {"cboFoilValidHitDur", "Foil Valid Hit Duration Required"},
        {"cboFoilBlockTime", "Foil Blocking Interval"},
        {"cboEpeeHitDur", "Epee Hit Duration Required"},
        {"cboEpeeBlockTime", "Epee Blocking Interval"},
        {"cboSaberDur", "Saber Hit Duration Required"},
        {"cboSaberBlockTime", "Saber Blocking Interval"},
        {"cboSaberWhipOverFrom", "Saber Whip Over Block From"},
        {"cboSaberwhipOverTill", "Saber Whip Over Block Till"},
        {"cboPCard", "P-Card Hit Clock (seconds)"},
    };
    // Counts the grid rows on through the loop: the nine timings take rows 0 to 8, the sound limit
    // row 9 and the two buttons row 10. A timing added to the table moves the rest down by itself.
    int row = 0;
    for (const auto& t : timings) {
        timing->addWidget(new QLabel(QString::fromLatin1(t.label), frmWeaponTiming_), row, 0);
        QComboBox* combo = NumberCombo(t.name, true);
        // As a child of the group the list follows the group's enabled state, which is how the
        // lock in Refresh reaches it.
        combo->setParent(frmWeaponTiming_);
        timing->addWidget(combo, row++, 1);
    }
    boxes_["chkLimitHitSounds"] = Named(
        new QCheckBox(QStringLiteral("Limit hit sounds to 2 Seconds maximum"), frmWeaponTiming_), "chkLimitHitSounds");
    timing->addWidget(boxes_["chkLimitHitSounds"], row++, 0, 1, 2);
    auto* fie = Named(new QPushButton(QStringLiteral("Reset to FIE"), frmWeaponTiming_), "cmdFIEReset");
    auto* saveTiming =
        Named(new QPushButton(QStringLiteral("Save as Defaults"), frmWeaponTiming_), "cmdWeaponTimingDefault");
    // These two buttons take no keyboard focus, so they answer the mouse only and are absent from
    // kTabOrder; "Access" and "Interface Disabled" are treated the same way.
    fie->setFocusPolicy(Qt::NoFocus);
    saveTiming->setFocusPolicy(Qt::NoFocus);
    timing->addWidget(fie, row, 0);
    timing->addWidget(saveTiming, row, 1);
    left->addWidget(frmWeaponTiming_);

    auto* pcard = Named(new QGroupBox(QStringLiteral("P Card Parameters")), "fraPCard");
    auto* pcardRow = new QHBoxLayout(pcard);
    boxes_["chkPcardHalt"] = Named(new QCheckBox(QStringLiteral("Auto Halt"), pcard), "chkPcardHalt");
    boxes_["chkAutoPpts"] = Named(new QCheckBox(QStringLiteral("Auto Penalty Pts"), pcard), "chkAutoPpts");
    pcardRow->addWidget(boxes_["chkPcardHalt"]);
    pcardRow->addWidget(boxes_["chkAutoPpts"]);
    left->addWidget(pcard);
    // "Access" stands outside the timing group, so it can still be clicked while that group is
    // disabled; inside, there would be no way to open the timings again.
    cmdEdit_ = Named(new QPushButton(QStringLiteral("Access")), "cmdEdit");
    cmdEdit_->setFocusPolicy(Qt::NoFocus);
    left->addWidget(cmdEdit_, 0, Qt::AlignLeft);
    left->addStretch();

    // Right: the program parameters and the start-up defaults.
    auto* program = Named(new QGroupBox(QStringLiteral("Program Parameters in Seconds")), "fraProgramParameters");
    auto* programGrid = new QGridLayout(program);
    const struct {
        const char* name;
        const char* label;
    } parameters[] = {{"cboTimeExpDelay", "Time Expiration Rearm Delay"},
                      {"cboResetDelay", "Automatic Reset Delay"},
                      {"cboPeriodLength", "Standard Period Length"}};
    row = 0;
    for (const auto& p : parameters) {
        programGrid->addWidget(new QLabel(QString::fromLatin1(p.label), program), row, 0);
        QComboBox* combo = NumberCombo(p.name, true);
        combo->setParent(program);
        programGrid->addWidget(combo, row++, 1);
    }
    programGrid->addWidget(Named(new QPushButton(QStringLiteral("Save as Defaults"), program), "cmdParameterDefaults"),
                           row, 1);
    right->addWidget(program);

    auto* startUp =
        Named(new QGroupBox(QStringLiteral("Weapon Parameters and Startup Defaults")), "fraStartUpDefaults");
    auto* startGrid = new QGridLayout(startUp);
    boxes_["chkAutoEpeeDefault"] =
        Named(new QCheckBox(QStringLiteral("Auto Epee Scoring On"), startUp), "chkAutoEpeeDefault");
    startGrid->addWidget(boxes_["chkAutoEpeeDefault"], 0, 0, 1, 2);
    const struct {
        const char* name;
        const char* label;
    } lists[] = {{"cboDefaultWeapon", "Default Weapon"},
                 {"cboDEFormat", "DE Format"},
                 {"cboTeamFormat", "Team Format"},
                 {"cboDefaultStrip", "Default Strip Number"}};
    // Row 0 holds the épée box. The lists take rows 1 to 3, the "Fence All 9" box slips in at row
    // 4 below the team format, and the strip number follows at row 5, so the pool maximum lands on
    // row 6.
    row = 1;
    for (const auto& l : lists) {
        startGrid->addWidget(new QLabel(QString::fromLatin1(l.label), startUp), row, 0);
        auto* combo = Named(new QComboBox(startUp), l.name);
        combo->addItems(ListItems(QString::fromLatin1(l.name)));
        choices_.insert(QString::fromLatin1(l.name), combo);
        startGrid->addWidget(combo, row++, 1);
        if (QLatin1String(l.name) == QLatin1String("cboTeamFormat")) {
            boxes_["chkFenceAll9"] =
                Named(new QCheckBox(QStringLiteral("Fence All 9 Rounds in Best 5 of 9"), startUp), "chkFenceAll9");
            startGrid->addWidget(boxes_["chkFenceAll9"], row++, 0, 1, 2);
        }
    }
    startGrid->addWidget(new QLabel(QStringLiteral("Pool Touch Maximum"), startUp), row, 0);
    // Not editable, so only a listed maximum can be chosen, yet it sits in numbers_ and shares the
    // connection and refresh of the typed lists.
    QComboBox* poolMax = NumberCombo("cboMaxScorePool", false);
    poolMax->setParent(startUp);
    startGrid->addWidget(poolMax, row++, 1);
    boxes_["chkBlack"] = Named(new QCheckBox(QStringLiteral("Black Background"), startUp), "chkBlack");
    startGrid->addWidget(boxes_["chkBlack"], row++, 0, 1, 2);
    auto* lights = Named(new QGroupBox(QStringLiteral("Target Lights"), startUp), "fraTargetLights");
    auto* lightsRow = new QHBoxLayout(lights);
    // Radio buttons exclude each other among the children of one parent; the shared group box
    // makes these two a pair.
    optTriangles_ = Named(new QRadioButton(QStringLiteral("Triangles"), lights), "optTriangles");
    optNoTriangles_ = Named(new QRadioButton(QStringLiteral("No Triangles"), lights), "optNoTriangles");
    lightsRow->addWidget(optTriangles_);
    lightsRow->addWidget(optNoTriangles_);
    startGrid->addWidget(lights, row++, 0, 1, 2);
    startGrid->addWidget(Named(new QPushButton(QStringLiteral("Save as Defaults"), startUp), "cmdStartUpDefaults"), row,
                         1);
    right->addWidget(startUp);

    // Bottom: the buttons that save everything or leave, "Interface Disabled", and the time.
    auto* bottom = new QGridLayout;
    cmdDefaultsDone_ = Named(new QPushButton(QStringLiteral("Done")), "cmdDefaultsDone");
    bottom->addWidget(cmdDefaultsDone_, 0, 0);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("Save -All- as Defaults")), "cmdSaveAllDefaults"), 0, 1);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("Scan for GamePad")), "cmdScan4GP"), 0, 2);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("KAQ Remote")), "cmdKAQRemote"), 0, 3);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("1 Min Timer")), "cmd1min"), 1, 0);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("5 Min Timer")), "cmd5min"), 1, 1);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("10 Min Timer")), "cmd10min"), 1, 2);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("Display Diagnostics")), "cmdDiag"), 1, 3);
    boxes_["chkNoBox"] = Named(new QCheckBox(QStringLiteral("Interface Disabled")), "chkNoBox");
    boxes_["chkNoBox"]->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(boxes_["chkNoBox"], 2, 0, 1, 2);
    // The empty column 4 takes up the spare width and pushes "Adjust Time Remaining" in column 5
    // to the right edge.
    bottom->setColumnStretch(4, 1);
    bottom->addWidget(Named(new QPushButton(QStringLiteral("Adjust Time Remaining")), "cmdTimeRemaining"), 1, 5);
    // The bottom buttons get this window as parent only here, so the tab order below, which
    // searches the window's children, has to come after it.
    layout->addLayout(bottom);

    // Links each control to the one before it, 15 links for the 16 names. A name that is not found
    // breaks the chain at that place: previous becomes null and linking resumes with the following
    // pair.
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        QWidget* next = findChild<QWidget*>(QString::fromLatin1(name));
        if (previous && next) setTabOrder(previous, next);
        previous = next;
    }
}

// Runs once, after Build; a second run would double every reaction. Each connection has this
// window as its context, so the model's signals no longer reach the lambdas once the window is
// destroyed.
void WeaponParametersWindow::Connect() {
    WeaponParameters& model = TheWeaponParameters();
    connect(&model, &WeaponParameters::changed, this, [this] { Refresh(); });
    connect(&model, &WeaponParameters::focusRequested, this, [this](const QString& name) { FocusControl(name); });
    // The window is hidden and not deleted, so its controls are still there when it is next
    // opened.
    connect(&model, &WeaponParameters::closeRequested, this, [this] {
        hide();
        markOpen(false);
    });
    connect(&model, &WeaponParameters::passwordRequested, this, [] { ThePasswordWindow()->Open(); });

    // Ties a button to a model method through a member pointer. The name has to be one given in
    // Build, or the button is left without an action.
    auto button = [this](const char* name, void (WeaponParameters::*action)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [action] { (TheWeaponParameters().*action)(); });
    };
    button("cmdDefaultsDone", &WeaponParameters::Done);
    button("cmdEdit", &WeaponParameters::AccessClicked);
    button("cmdFIEReset", &WeaponParameters::FIEResetClicked);
    button("cmdWeaponTimingDefault", &WeaponParameters::SaveWeaponTimingClicked);
    button("cmdParameterDefaults", &WeaponParameters::SaveProgramParametersClicked);
    button("cmdStartUpDefaults", &WeaponParameters::SaveStartUpClicked);
    button("cmdSaveAllDefaults", &WeaponParameters::SaveAllClicked);
    button("cmd1min", &WeaponParameters::OneMinuteClicked);
    button("cmd5min", &WeaponParameters::FiveMinutesClicked);
    button("cmd10min", &WeaponParameters::TenMinutesClicked);
    button("cmdTimeRemaining", &WeaponParameters::TimeRemainingClicked);
    button("cmdDiag", &WeaponParameters::DiagnosticsClicked);
    button("cmdKAQRemote", &WeaponParameters::RemoteClicked);
    button("cmdScan4GP", &WeaponParameters::ScanForGamePadClicked);

    // Boxes react to a click and to a key toggling them alike.
    connect(boxes_["chkNoBox"], &QCheckBox::toggled, this, [](bool on) { TheWeaponParameters().NoBoxClicked(on); });
    connect(boxes_["chkAutoEpeeDefault"], &QCheckBox::toggled, this,
            [](bool on) { TheWeaponParameters().AutoEpeeClicked(on); });
    connect(boxes_["chkBlack"], &QCheckBox::toggled, this, [](bool on) { TheWeaponParameters().BlackClicked(on); });
    // This box and the three after it only store their value in the settings; no model method runs
    // for them, unlike the boxes above.
    connect(boxes_["chkFenceAll9"], &QCheckBox::toggled, this, [](bool on) { engine::TimeDefaults().FenceAll9 = on; });
    connect(boxes_["chkLimitHitSounds"], &QCheckBox::toggled, this,
            [](bool on) { engine::TimeDefaults().LimitHitSounds = on; });
    connect(boxes_["chkPcardHalt"], &QCheckBox::toggled, this,
            [](bool on) { engine::TimeDefaults().PCardAutoHalt = on; });
    connect(boxes_["chkAutoPpts"], &QCheckBox::toggled, this,
            [](bool on) { engine::TimeDefaults().PCardAutoPoints = on; });
    // A change of choice makes both options report: picking "No Triangles" sends off from this one
    // and on from the other. The test for on lets one call through, here
    // TargetLightsChosen(false).
    connect(optTriangles_, &QRadioButton::toggled, this, [](bool on) {
        if (on) TheWeaponParameters().TargetLightsChosen(true);
    });
    connect(optNoTriangles_, &QRadioButton::toggled, this, [](bool on) {
        if (on) TheWeaponParameters().TargetLightsChosen(false);
    });
    // The signal comes for typed and for chosen text alike, once per change: typing 350 into an
    // empty list sends "3", "35" and "350". Half-typed numbers therefore reach the model, which is
    // why the range cannot be tested here. The name is copied into the lambda because the iterator
    // moves on.
    for (auto it = numbers_.begin(); it != numbers_.end(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QComboBox::currentTextChanged, this,
                [name](const QString& text) { TheWeaponParameters().NumberEdited(name, text); });
    }
    // Unlike a change of text or index, activated comes only from the operator's own pick, so
    // filling a list or setting it in code never counts as a choice.
    for (auto it = choices_.begin(); it != choices_.end(); ++it) {
        const QString name = it.key();
        QComboBox* combo = it.value();
        connect(combo, &QComboBox::activated, this,
                [name, combo](int index) { TheWeaponParameters().StartUpChosen(name, combo->itemText(index)); });
    }
}

// Copies the whole state of the model and the settings onto the controls and changes neither. It
// can run at any moment, even between two typed digits, so it leaves alone what already agrees.
// The lists are filled before values are chosen, because findText can only find items that are
// there.
void WeaponParametersWindow::Refresh() {
    const WeaponParameters& model = TheWeaponParameters();
    const engine::TimeDefaultsSettings& d = engine::TimeDefaults();
    // One switch locks the timings, the P-card clock, the sound limit, "Reset to FIE" and the
    // group's save button together. The two P-card boxes lie outside the group and stay open.
    frmWeaponTiming_->setEnabled(!model.TimingLocked());
    QFont font = cmdEdit_->font();
    font.setBold(!model.TimingLocked());
    cmdEdit_->setFont(font);
    numbers_["cboMaxScorePool"]->setEnabled(model.PoolMaxEnabled());

    // Start-up fills the lists after the window was loaded.
    for (auto* lists : {&numbers_, &choices_})
        for (auto it = lists->begin(); it != lists->end(); ++it) {
            // Equal counts are taken to mean the same items, which spares the lists a refill at
            // each refresh.
            const QStringList items = ListItems(it.key());
            QComboBox* combo = it.value();
            if (combo->count() == items.size()) continue;
            const QSignalBlocker block(combo);
            // Clearing the list also wipes its edit line, so the text is kept and put back. A list
            // without an edit line falls to its first item instead and gets its proper value in
            // the steps below.
            const QString text = combo->currentText();
            combo->clear();
            combo->addItems(items);
            if (combo->isEditable()) combo->setEditText(text);
        }

    // The member pointer in each entry picks the field of the settings, so one loop serves every
    // number and a new list needs no code here.
    for (const NumberList& list : NumberLists()) {
        QComboBox* combo = numbers_.value(QString::fromLatin1(list.Name));
        const int value = d.*list.Value;
        // A text being typed that reads as the same number stays as typed.
        if (!combo || engine::ComboNumber(combo->currentText()) == value) continue;
        // Without the blocker, writing the number would come back through NumberEdited as if
        // typed. An editable list shows any number, listed or not; the pool maximum shows nothing
        // if its value is not among the items, as findText then gives -1.
        const QSignalBlocker block(combo);
        if (combo->isEditable())
            combo->setEditText(QString::number(value));
        else
            combo->setCurrentIndex(combo->findText(QString::number(value)));
    }
    // Selects the item with exactly this text; when there is none, findText gives -1 and the list
    // shows no choice. The lists' texts and those of ChoiceText therefore have to agree to the
    // letter.
    auto choose = [this](const char* name, const QString& text) {
        QComboBox* combo = choices_.value(QString::fromLatin1(name));
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(combo->findText(text));
    };
    choose("cboDefaultWeapon", d.DefaultWeapon ? engine::ChoiceText(*d.DefaultWeapon) : QString());
    choose("cboDEFormat", d.DefaultDeFormat ? engine::ChoiceText(*d.DefaultDeFormat) : QString());
    choose("cboTeamFormat", d.DefaultTeamFormat ? engine::ChoiceText(*d.DefaultTeamFormat) : QString());
    choose("cboDefaultStrip", d.DefaultStrip);

    const struct {
        const char* name;
        bool on;
    } ticks[] = {{"chkLimitHitSounds", d.LimitHitSounds},
                 {"chkPcardHalt", d.PCardAutoHalt},
                 {"chkAutoPpts", d.PCardAutoPoints},
                 {"chkAutoEpeeDefault", d.AutoEpeeDefault},
                 {"chkFenceAll9", d.FenceAll9},
                 {"chkBlack", d.BlackBackground},
                 {"chkNoBox", d.NoBox}};
    // Setting a tick in code also sends toggled; unblocked, a refresh would run NoBoxClicked,
    // AutoEpeeClicked or BlackClicked as though the operator had clicked.
    for (const auto& t : ticks) {
        QCheckBox* box = boxes_.value(QString::fromLatin1(t.name));
        const QSignalBlocker block(box);
        box->setChecked(t.on);
    }
    // Both options are blocked because checking one unchecks the other, and each would report its
    // change.
    const QSignalBlocker blockTriangles(optTriangles_);
    const QSignalBlocker blockNoTriangles(optNoTriangles_);
    (d.NoTriangles ? optNoTriangles_ : optTriangles_)->setChecked(true);
}

// Answers the model's request to move the focus. An unknown name or a hidden window is passed
// over, so a request made while the window is closed has no effect and is not kept for later.
void WeaponParametersWindow::FocusControl(const QString& name) {
    auto* control = findChild<QWidget*>(name);
    if (!control || !isVisible()) return;
    control->setFocus(Qt::OtherFocusReason);
    // Only "Done" draws the mouse pointer along; the other controls get just the keyboard focus.
    if (control == cmdDefaultsDone_) platform::PointerOnto(control);
}

void WeaponParametersWindow::Open() {
    openDialog();
}

// Qt already counts the window as visible here, so a focus request made by Activate passes the
// test in FocusControl.
void WeaponParametersWindow::showEvent(QShowEvent* event) {
    KaqDialog::showEvent(event);
    TheWeaponParameters().Activate();
}

// Qt sends this event on losing the front as well as on gaining it; isActiveWindow keeps the
// gaining half. An opening can run Activate twice, once from showEvent and once from here.
void WeaponParametersWindow::changeEvent(QEvent* event) {
    KaqDialog::changeEvent(event);
    // Coming to the front again (the password window closed) is an activation too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) TheWeaponParameters().Activate();
}

// Returning true ends the key's journey, false lets it go on to the control. The toggle test
// stands first because Enter carries a text of its own: on a marked box it toggles the box and
// does not press a button.
bool WeaponParametersWindow::keyPreview(QKeyEvent* event) {
    // A key toggles the marked box or option of the start-up group and goes no further; the
    // number lists take typed digits; Tab moves on, Enter answers; every other key stops here.
    if (!event->text().isEmpty() && TogglesOnKey(MarkedControl()) && toggleMarked()) return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressFocusedOrDefault();
        return true;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    return !qobject_cast<QLineEdit*>(focusWidget());
}

// Closing by the frame takes the same road as "Done", so the values are taken over and the timings
// locked this way too; the hiding follows from closeRequested.
void WeaponParametersWindow::frameClosed() {
    TheWeaponParameters().Done();
}

// The window has no parent, so nothing but DestroyWeaponParametersWindow deletes it. Callers
// should ask anew each time, since a pointer they keep is dead after that call.
WeaponParametersWindow* TheWeaponParametersWindow() {
    auto& window = Holder();
    if (!window) window = new WeaponParametersWindow;
    return window;
}

// May be called with no window made, or twice, as deleting null does nothing. At the quit it has
// to run while the application object still exists, which Qt requires of every widget.
void DestroyWeaponParametersWindow() {
    auto& window = Holder();
    delete window.data();
    window = nullptr;
}

// Builds the window first if there is none yet.
void ShowWeaponParameters() {
    TheWeaponParametersWindow()->Open();
}

}  // namespace kaq::settings
