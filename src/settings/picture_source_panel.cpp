/*
 * Lays out the picture-source controls and ties them to the one PictureSources model. Edits are
 * written into its Values or passed to its methods, and its changed signal brings Refresh, which
 * copies settings, lamps and status back with the widgets' signals held. The two source texts are
 * also watched by an event filter, because a click and a real leaving mean different things to the
 * model. Checks end later in the background, so Refresh can run while the operator is typing.
 */
#include "settings/picture_source_panel.h"

#include "settings/named_widget.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/dialog.h"
#include "settings/picture_sources.h"

namespace kaq::settings {
namespace {

// Text that already agrees is left alone, which keeps the caret where the operator is typing. Text
// put in from the model is shown from its first character, since setText would leave the end of a
// long path in view.
void ShowText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    box->setText(text);
    box->setCursorPosition(0);
}

// Unblocked, a tick set from the model would emit toggled and count as a click: UseLAN loaded as
// on would call UseLanClicked, run the full check a second time and move the focus.
void ShowTick(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

}  // namespace

LampShape::LampShape(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFixedSize(sizeHint());
}

void LampShape::SetColour(unsigned bgr) {
    // Refresh sets both lamps on every change of the model; an unchanged colour costs no repaint.
    if (bgr == bgr_) return;
    bgr_ = bgr;
    update();
}

void LampShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(FromWindowsColour(bgr_));
    // The one-pixel inset keeps the outline inside the widget: in 18 by 18 the ellipse is 16 by
    // 16, and its pen reaches half a pixel further on each side without being cut off.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

PictureSourcePanel::PictureSourcePanel(QWidget* parent, QPushButton* doneButton) : QWidget(parent) {
    setObjectName(QStringLiteral("PictureSourcePanel"));
    auto* grid = new QGridLayout(this);
    // Six rows in the room a configuration screen leaves below its buttons.
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Check for Images at:")), "lblCheckAt"), 0, 0, 1, 2);
    lblStatus_ = Named(new QLabel, "lblStatus");
    grid->addWidget(lblStatus_, 0, 2, 1, 3);

    chkUseLAN_ = Named(new QCheckBox(QStringLiteral("1st")), "chkUseLAN");
    txtLocalLAN_ = Named(new QLineEdit, "txtLocalLAN");
    shpLAN_ = new LampShape(QStringLiteral("shpLAN"), this);
    grid->addWidget(chkUseLAN_, 1, 0);
    grid->addWidget(txtLocalLAN_, 1, 1, 1, 3);
    grid->addWidget(shpLAN_, 1, 4);

    chkUseFTP_ = Named(new QCheckBox(QStringLiteral("2nd")), "chkUseFTP");
    txtWebFTP_ = Named(new QLineEdit, "txtWebFTP");
    txtWebFTP_->setPlaceholderText(QStringLiteral("server or server:port"));
    shpFTP_ = new LampShape(QStringLiteral("shpFTP"), this);
    grid->addWidget(chkUseFTP_, 2, 0);
    grid->addWidget(txtWebFTP_, 2, 1, 1, 3);
    grid->addWidget(shpFTP_, 2, 4);

    grid->addWidget(Named(new QLabel(QStringLiteral("User:")), "lblFtpUser"), 3, 0);
    txtFtpUser_ = Named(new QLineEdit, "txtFtpUser");
    txtFtpUser_->setPlaceholderText(QStringLiteral("anonymous"));
    grid->addWidget(txtFtpUser_, 3, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("Password:")), "lblFtpPassword"), 3, 2);
    txtFtpPassword_ = Named(new QLineEdit, "txtFtpPassword");
    txtFtpPassword_->setEchoMode(QLineEdit::Password);
    grid->addWidget(txtFtpPassword_, 3, 3);

    grid->addWidget(Named(new QLabel(QStringLiteral("Image Selection:")), "lblImageSelection"), 4, 0);
    chkTightMatch_ = Named(new QCheckBox(QStringLiteral("Tight Match to Names")), "chkTightMatch");
    chkLooseMatch_ = Named(new QCheckBox(QStringLiteral("Loose Match to Names")), "chkLooseMatch");
    grid->addWidget(chkTightMatch_, 4, 1);
    grid->addWidget(chkLooseMatch_, 4, 2, 1, 2);
    chkDeleteOldFile_ =
        Named(new QCheckBox(QStringLiteral("Delete current file if new file found?")), "chkDeleteOldFile");
    grid->addWidget(chkDeleteOldFile_, 5, 0, 1, 3);
    cmdSaveFTP_ = Named(new QPushButton(QStringLiteral("Save as Default")), "cmdSaveFTP");
    // This layout has no parent yet; addLayout below hands its buttons to the panel. The host's
    // "Done" thereby becomes a child of the panel too and is deleted with it.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveFTP_);
    if (doneButton) buttons->addWidget(doneButton);
    grid->addLayout(buttons, 5, 3, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Room for the bold caption of a marked box, wherever the panel is hosted.
    ReserveRoomForMark(this);

    PictureSources& model = ThePictureSources();
    connect(chkUseLAN_, &QCheckBox::toggled, this, [](bool on) { ThePictureSources().UseLanClicked(on); });
    connect(chkUseFTP_, &QCheckBox::toggled, this, [](bool on) { ThePictureSources().UseFtpClicked(on); });
    // Either box of the pair sets both values in the model; the changed signal then ticks the
    // other box through ShowTick, so the two do not trigger each other.
    connect(chkTightMatch_, &QCheckBox::toggled, this, [](bool on) { ThePictureSources().TightMatchClicked(on); });
    connect(chkLooseMatch_, &QCheckBox::toggled, this, [](bool on) { ThePictureSources().LooseMatchClicked(on); });
    connect(chkDeleteOldFile_, &QCheckBox::toggled, this,
            [](bool on) { ThePictureSources().Values.DeleteOldFile = on; });
    // textEdited comes from the operator's typing and not from setText. Every keystroke goes
    // straight into Values, so saving or checking uses the text as it stands, but no check starts
    // until the box is left.
    connect(txtLocalLAN_, &QLineEdit::textEdited, this,
            [](const QString& t) { ThePictureSources().Values.LocalLAN = t; });
    connect(txtWebFTP_, &QLineEdit::textEdited, this, [](const QString& t) { ThePictureSources().Values.WebFTP = t; });
    connect(txtFtpUser_, &QLineEdit::textEdited, this,
            [](const QString& t) { ThePictureSources().Values.FtpUser = t; });
    connect(txtFtpPassword_, &QLineEdit::textEdited, this,
            [](const QString& t) { ThePictureSources().Values.FtpPassword = t; });
    // A changed account is tried on the server when it is left.
    for (QLineEdit* account : {txtFtpUser_, txtFtpPassword_})
        connect(account, &QLineEdit::editingFinished, this, [] { ThePictureSources().WebFtpLeft(); });
    // Enter starts no check itself. It asks for the focus to move to "Done", the move sends
    // FocusOut to the box, and eventFilter then has the model check that source.
    for (QLineEdit* source : {txtLocalLAN_, txtWebFTP_}) {
        source->installEventFilter(this);
        connect(source, &QLineEdit::returnPressed, this,
                [] { emit ThePictureSources().focusRequested(QStringLiteral("cmdOtherDone")); });
    }
    connect(cmdSaveFTP_, &QPushButton::clicked, this, [] { ThePictureSources().SaveClicked(); });
    connect(&model, &PictureSources::changed, this, [this] { Refresh(); });
    connect(&model, &PictureSources::focusRequested, this, [this](const QString& name) { FocusControl(name); });
    Refresh();
}

bool PictureSourcePanel::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the two source texts alone, so whatever is not the LAN text is the server
    // text. A third box would need its own case here.
    const bool lan = watched == txtLocalLAN_;
    if (event->type() == QEvent::MouseButtonPress) {
        lan ? ThePictureSources().LocalLanClicked() : ThePictureSources().WebFtpClicked();
    } else if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus is not leaving the text.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the box's context menu gives a popup reason, so it does not set off a check of a
        // half-typed text.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lan ? ThePictureSources().LocalLanLeft() : ThePictureSources().WebFtpLeft();
    }
    // The base class lets the event go on, so the box still places its caret and gives up the
    // focus as usual.
    return QWidget::eventFilter(watched, event);
}

// The search starts at the top-level window because "Done" belongs to the host. A hidden panel
// still hears the shared model and must not pull the focus.
void PictureSourcePanel::FocusControl(const QString& name) {
    if (!isVisible()) return;
    if (QWidget* control = window()->findChild<QWidget*>(name)) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Shown without its host: leaving the text is what Enter asks for.
    if (QWidget* focused = focusWidget(); focused == txtLocalLAN_ || focused == txtWebFTP_) focused->clearFocus();
}

// A check that ends during typing does not disturb the text: each keystroke is already in Values,
// so ShowText finds nothing to change.
void PictureSourcePanel::Refresh() {
    const PictureSources& m = ThePictureSources();
    const PictureSourceSettings& v = m.Values;
    ShowTick(chkUseLAN_, v.UseLAN);
    ShowTick(chkUseFTP_, v.UseFTP);
    ShowTick(chkTightMatch_, v.TightMatch);
    ShowTick(chkLooseMatch_, v.LooseMatch);
    ShowTick(chkDeleteOldFile_, v.DeleteOldFile);
    ShowText(txtLocalLAN_, v.LocalLAN);
    ShowText(txtWebFTP_, v.WebFTP);
    ShowText(txtFtpUser_, v.FtpUser);
    ShowText(txtFtpPassword_, v.FtpPassword);
    shpLAN_->SetColour(LampColour(m.LanLamp()));
    shpFTP_->SetColour(LampColour(m.FtpLamp()));
    lblStatus_->setText(m.Status());
}

}  // namespace kaq::settings
