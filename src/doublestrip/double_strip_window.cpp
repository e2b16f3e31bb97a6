/*
 * Builds the double-strip options window at fixed pixel positions and ties its controls to the
 * LinkController, which holds the choices; the widgets only mirror them. A control the operator
 * works calls a setter of the link, and Refresh writes the link's choices and state back into the
 * widgets. Refresh runs at the end of construction, on the link's Changed signal, in Open and
 * every half second between Open and Done. The flag refreshing_ keeps the two directions apart, so
 * that a widget set by Refresh is not taken for a choice of the operator.
 */
#include "doublestrip/double_strip_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/kaq_state.h"
#include "engine/start_up.h"

namespace kaq::doublestrip {
namespace {

// Hands the widget back with its own type, so that making, naming and placing it is one
// expression. The position counts from the parent's corner: a control inside a frame moves with
// that frame.
template <typename W>
W* Named(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

void WhiteOnBlack(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Of a radio pair Refresh only sets the one that should be on; the exclusive button group clears
// the other.
void SetChecked(QAbstractButton* button, bool on) {
    if (button->isChecked() != on) button->setChecked(on);
}

}  // namespace

// The cases are tried in order: no partner gives an empty text, permission to link comes next, and
// the tick box matters only when linking is not allowed. With partner "3", not allowed and the box
// unticked, the text asks for the tick; with the box ticked it only says that strip 3 may hold a
// bout.
QString RelinkText(const QString& partner, bool allowed, bool useDoubleStrip) {
    if (partner.isEmpty()) return {};
    if (allowed) return QStringLiteral("Links to Strip %1 again as soon as it offers itself.").arg(partner);
    if (!useDoubleStrip)
        return QStringLiteral(
                   "Strip %1 may hold a bout of this strip: tick \"Use a Double Strip\" to link to it "
                   "again.")
            .arg(partner);
    return QStringLiteral("Strip %1 may hold a bout of this strip.").arg(partner);
}

DoubleStripWindow::DoubleStripWindow(LinkController& link, QWidget* parent)
    : KaqDialog(QStringLiteral("frmDoubleStrip"), parent), link_(link) {
    setWindowTitle(QStringLiteral("Double Strip"));
    setFixedSize(420, 330);
    setFont(PixelFont(QStringLiteral("Arial"), 13));
    WhiteOnBlack(this);

    auto* title = Named(new QLabel(QStringLiteral("Double Strip Options"), this), "lblDoubleStrip", 10, 8, 360, 28);
    title->setFont(PixelFont(QStringLiteral("Arial"), 20, true));
    shpConxState_ = Named(new QLabel(this), "shpConxState", 386, 12, 20, 20);
    shpConxState_->setAutoFillBackground(true);
    shpConxState_->setFrameShape(QFrame::Box);

    auto* fraMaster = Named(new QFrame(this), "fraMasterStrip", 10, 44, 400, 104);
    WhiteOnBlack(fraMaster);
    optMaster_ =
        Named(new QRadioButton(QStringLiteral("This is a Master Strip only"), fraMaster), "optMaster", 8, 4, 384, 24);
    optSlave_ = Named(new QRadioButton(QStringLiteral("Make this strip available as a Double Strip"), fraMaster),
                      "optSlave", 8, 32, 384, 24);
    Named(new QLabel(QStringLiteral("Double Strip Port :"), fraMaster), "Label2", 8, 68, 150, 24);
    cboDSPort_ = Named(new QComboBox(fraMaster), "cboDSPort", 164, 66, 100, 26);
    cboDSPort_->setEditable(true);
    // Typed text is never added to the list, so the entry count stays that of the configured
    // ports, which Refresh compares against.
    cboDSPort_->setInsertPolicy(QComboBox::NoInsert);
    auto* roles = new QButtonGroup(this);
    roles->addButton(optMaster_);
    roles->addButton(optSlave_);

    fraDoubleStrip_ = Named(new QFrame(this), "fraDoubleStrip", 10, 152, 400, 124);
    WhiteOnBlack(fraDoubleStrip_);
    chkDoubleStrip_ =
        Named(new QCheckBox(QStringLiteral("Use a Double Strip"), fraDoubleStrip_), "chkDoubleStrip", 8, 4, 384, 24);
    optAutoDS_ = Named(new QRadioButton(QStringLiteral("Assign a strip automatically"), fraDoubleStrip_), "optAutoDS",
                       8, 32, 224, 24);
    optManDS_ =
        Named(new QRadioButton(QStringLiteral("Select a strip manually"), fraDoubleStrip_), "optManDS", 8, 60, 224, 24);
    // The partner a lost link or a restart left bouts with, and whether it is linked again by itself.
    lblRelink_ = Named(new QLabel(fraDoubleStrip_), "lblRelink", 236, 30, 160, 56);
    lblRelink_->setWordWrap(true);
    lblRelink_->setFont(PixelFont(QStringLiteral("Arial"), 11));
    auto* choice = new QButtonGroup(this);
    choice->addButton(optAutoDS_);
    choice->addButton(optManDS_);
    cboDoubleStripOn_ = Named(new QComboBox(fraDoubleStrip_), "cboDoubleStripOn", 8, 90, 220, 26);
    // The link is told when this list gains or loses the focus; eventFilter passes that on.
    cboDoubleStripOn_->installEventFilter(this);
    cmdDoIt_ = Named(new QPushButton(QStringLiteral("Do it!"), fraDoubleStrip_), "cmdDoIt", 240, 88, 100, 30);

    cmdCancel_ = Named(new QPushButton(QStringLiteral("Done"), this), "cmdCancel", 10, 286, 120, 34);
    cmdSaveDefaults_ =
        Named(new QPushButton(QStringLiteral("Save as Defaults"), this), "cmdSaveDefaults", 250, 286, 160, 34);
    // Child widgets inherit the white-on-black palette of the window and its frames, so the push
    // buttons need dark text on light grey set on each of them.
    for (QPushButton* b : {cmdDoIt_, cmdCancel_, cmdSaveDefaults_}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::black);
        p.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
        b->setPalette(p);
    }

    setTabOrder(cmdCancel_, cmdDoIt_);
    setTabOrder(cmdDoIt_, cmdSaveDefaults_);
    setTabOrder(cmdSaveDefaults_, optMaster_);
    setTabOrder(optMaster_, optSlave_);
    setTabOrder(optSlave_, chkDoubleStrip_);
    setTabOrder(chkDoubleStrip_, optAutoDS_);
    setTabOrder(optAutoDS_, optManDS_);
    setTabOrder(optManDS_, cboDoubleStripOn_);
    setTabOrder(cboDoubleStripOn_, cboDSPort_);
    setDefaultButton(cmdCancel_);
    setPointerOnDefault(false);

    // Listening to one radio button of a pair is enough: choosing the other one switches this one
    // off, and toggled(false) then carries the opposite choice. The same holds for optAutoDS_
    // below.
    connect(optMaster_, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_) link_.SetMasterOnly(on);
    });
    connect(chkDoubleStrip_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) link_.SetUseDoubleStrip(on);
    });
    connect(optAutoDS_, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_) link_.SetAutoChoice(on);
    });
    connect(cboDoubleStripOn_, &QComboBox::textActivated, this, [this](const QString& name) {
        if (!refreshing_) link_.SelectPartner(name);
    });
    connect(cboDSPort_, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!refreshing_) link_.SetPort(text);
    });
    connect(cmdDoIt_, &QPushButton::clicked, this, [this] {
        link_.DoIt();
        Done();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &DoubleStripWindow::Done);
    connect(cmdSaveDefaults_, &QPushButton::clicked, this, [this] { SaveDSDefaults(link_.Defaults()); });
    connect(&link_, &LinkController::Changed, this, &DoubleStripWindow::Refresh);
    tmrDSRefresh_.setInterval(500);
    // ShowConxState runs before Refresh, here as in Open, so that the lamp is drawn from what the
    // link reports after that call.
    connect(&tmrDSRefresh_, &QTimer::timeout, this, [this] {
        link_.ShowConxState();
        Refresh();
    });
    Refresh();
}

void DoubleStripWindow::Open() {
    markOpen(true);
    BoardFocus().BoardActive = false;
    placeTopMost(false);
    // A strip is looked for only under automatic choice and while no link is active, so opening
    // the window does not change the partner of a running link.
    if (link_.CurrentChoices().AutoChoice && !link_.State().LinkActive) link_.NearestStrip();
    link_.ShowConxState();
    tmrDSRefresh_.start();
    Refresh();
}

// Stops the half-second polling before closing; a Changed signal still refreshes the closed
// window.
void DoubleStripWindow::Done() {
    tmrDSRefresh_.stop();
    closeDialog();
}

// The flag must be down again on every way out: a return added in the middle would leave it set,
// and the operator's later choices would be ignored.
void DoubleStripWindow::Refresh() {
    refreshing_ = true;
    const Choices& c = link_.CurrentChoices();
    const LinkState& s = link_.State();
    SetChecked(c.MasterOnly ? optMaster_ : optSlave_, true);
    fraDoubleStrip_->setVisible(c.MasterOnly);
    SetChecked(chkDoubleStrip_, c.UseDoubleStrip);
    SetChecked(c.AutoChoice ? optAutoDS_ : optManDS_, true);

    // The list is rebuilt only when its texts or their order differ from the link's. Clearing it
    // on every tick would disturb an operator who is choosing from it.
    const QStringList& listed = link_.Strips().Listed();
    QStringList shown;
    for (int i = 0; i < cboDoubleStripOn_->count(); ++i) shown << cboDoubleStripOn_->itemText(i);
    if (shown != listed) {
        cboDoubleStripOn_->clear();
        cboDoubleStripOn_->addItems(listed);
    }
    // A partner that is not listed gives -1, which becomes 0, the first entry. With "1", "2", "3"
    // listed and partner "2" the index is 1. Setting the index in code does not emit
    // textActivated, so the link's partner stays as it is.
    cboDoubleStripOn_->setCurrentIndex(std::max(0, static_cast<int>(listed.indexOf(c.Partner))));
    cboDoubleStripOn_->setEnabled(!c.AutoChoice);

    const QStringList& ports = engine::StartUpFiles().DoubleStripPorts;
    if (cboDSPort_->count() != ports.size()) {
        cboDSPort_->clear();
        cboDSPort_->addItems(ports);
    }
    // While the operator is in the port box its text is left alone; otherwise the next tick would
    // overwrite what is being typed.
    if (!cboDSPort_->hasFocus()) cboDSPort_->setEditText(c.Port);

    optSlave_->setEnabled(link_.SlaveAllowed());
    optMaster_->setEnabled(!s.Serving);
    cmdDoIt_->setEnabled(link_.DoItAllowed());
    lblRelink_->setText(RelinkText(s.RelinkTo, link_.RelinkAllowed(), c.UseDoubleStrip));

    QPalette lamp = shpConxState_->palette();
    const unsigned colour = LampColour(link_.CurrentLamp());
    lamp.setColor(QPalette::Window, FromWindowsColour(colour));
    shpConxState_->setPalette(lamp);
    refreshing_ = false;
}

// False lets Tab and Backtab through to move the focus; every other key is answered with true.
// Enter toggles the focused check box or switches a radio pair to its other option and moves the
// focus along, so pressing it again switches back. With the focus on optAutoDS_, Enter checks
// optManDS_, and the link gets SetAutoChoice(false).
bool DoubleStripWindow::keyPreview(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return true;
    // Read once, before the focus moves: the tests below ask where the focus was when Enter came,
    // so one press switches a pair only once.
    QWidget* focused = focusWidget();
    if (focused == chkDoubleStrip_) chkDoubleStrip_->toggle();
    if (focused == optAutoDS_) {
        optManDS_->setChecked(true);
        optManDS_->setFocus(Qt::OtherFocusReason);
    } else if (focused == optManDS_) {
        optAutoDS_->setChecked(true);
        optAutoDS_->setFocus(Qt::OtherFocusReason);
    }
    // setChecked works on a disabled button too, so the limits Refresh sets through setEnabled
    // have to be asked for here.
    if (focused == optMaster_ && optSlave_->isEnabled()) {
        optSlave_->setChecked(true);
        optSlave_->setFocus(Qt::OtherFocusReason);
    } else if (focused == optSlave_ && optMaster_->isEnabled()) {
        optMaster_->setChecked(true);
        optMaster_->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Splits the keys as keyPreview does, so that a key's release goes the same way as its press.
bool DoubleStripWindow::keyReleasePreview(QKeyEvent* event) {
    return event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
}

// Only watches: the focus event still goes on to the base class, and the list handles it as usual.
bool DoubleStripWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboDoubleStripOn_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        link_.SetPartnerListFocused(event->type() == QEvent::FocusIn);
    return KaqDialog::eventFilter(watched, event);
}

}  // namespace kaq::doublestrip
