/*
 * Gives the program's dialogs one way to open, close, preview keys and show which button has the
 * focus, with the colour and font helpers they need. openDialog shows the window and focuses its
 * default button; closeDialog hides it for reuse, restarts the main timer and may hand the focus
 * to the board. The dialog filters its own events and its children's: focus events move the bold
 * orange mark, and key presses go to keyPreview before the focused widget. The mark decides what a
 * key does, so focus and mark must move together.
 */
#include "core/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "core/board_window.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "platform/key_state.h"
#include "platform/window_place.h"

namespace kaq {

// Windows keeps red in the lowest byte: 0x0080C0FF gives red 255, green 192, blue 128.
QColor FromWindowsColour(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString ProgramTitle() {
    return QStringLiteral("KAQ");
}

bool IsModifierKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

// Counts 96 pixels to the inch and rounds to the nearest: 9 points give 12 pixels, 10 points give
// 13.
int PointsToPixels(double points) {
    return static_cast<int>(points * 4.0 / 3.0 + 0.5);
}

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFont DialogFont() {
    return PixelFont(QStringLiteral("Arial"), 12);
}

// The mark sets a caption in bold, which is wider, so each captioned button in a layout gets a
// minimum width for its bold text beforehand. Otherwise the layout could shift as the focus moves.
void ReserveRoomForMark(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QWidget* parent = button->parentWidget();
        if (!parent || !parent->layout() || button->text().isEmpty()) continue;
        QFont bold = button->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Captions may have several lines; the widest one counts, not the whole text.
        int widest = 0;
        for (const QString& line : button->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QStyle* style = button->style();
        int needed = widest + 2 * kCaptionMargin;
        if (qobject_cast<QCheckBox*>(button))
            needed = widest + style->pixelMetric(QStyle::PM_IndicatorWidth) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + kCaptionMargin;
        else if (qobject_cast<QRadioButton*>(button))
            needed = widest + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + kCaptionMargin;
        // Only ever raises the minimum, so a larger width set elsewhere stands and repeated calls
        // do no harm.
        if (button->minimumWidth() < needed) button->setMinimumWidth(needed);
    }
}

KaqDialog::KaqDialog(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setFont(DialogFont());
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // The dialog filters itself as well, to catch children added directly to it and keys that
    // arrive while no child has the focus.
    installEventFilter(this);
}

void KaqDialog::placeTopMost(bool activate) {
    ReserveRoomForMark(this);
    if (!placed_) {
        // Centred on the screen the first time, then it stays where it stands.
        placed_ = true;
        // The size must be settled before the move, which centres by the window's own rectangle.
        adjustSize();
        const QRect area = platform::WorkArea();
        if (area.isValid()) move(area.center() - rect().center());
    }
    if (!activate) {
        platform::ShowTopMost(this);
        return;
    }
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    show();
    raise();
    activateWindow();
}

// openFlag_ is optional; when set, the variable it points to follows the dialog's state.
void KaqDialog::markOpen(bool open) {
    open_ = open;
    if (openFlag_) *openFlag_ = open;
}

void KaqDialog::openDialog() {
    markOpen(true);
    if (takesBoard_) BoardFocus().BoardActive = false;
    placeTopMost();
    // Focus and pointer come after the window is shown and placed, since the pointer needs the
    // button's final position. A hidden default gets neither.
    if (default_ && !default_->isHidden()) {
        giveFocus(default_);
        if (pointerOnDefault_) platform::PointerOnto(default_);
    }
    update();
}

void KaqDialog::closeDialog() {
    FlushKeys();
    hide();
    markOpen(false);
    StartMainAppTimer();
    if (focusNothingOnClose_) Board().FocusNothing();
}

// Marks the target itself instead of relying on the focus event, which Qt does not send while the
// window is inactive or when the target already has the focus. If the event does come, mark()
// finds the control marked and returns.
void KaqDialog::giveFocus(QWidget* target) {
    target->setFocus(Qt::OtherFocusReason);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (button && !unmarked_.contains(button))
        mark(button);
    else
        unmark();
}

// A visible focused push button wins over the default. If that button is disabled the result is
// false, with no fall back to the default.
bool KaqDialog::pressFocusedOrDefault() {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused && focused->isVisible() ? focused : default_.data();
    if (!target || target->isHidden() || !target->isEnabled()) return false;
    target->click();
    return true;
}

// A marked check box just flips. A marked option trades states with its partner, the first other
// option of the same parent: with A set and B clear, A is cleared, B is set, and focus and mark
// move to B. False means that nothing that can be flipped is marked.
bool KaqDialog::toggleMarked() {
    if (auto* check = qobject_cast<QCheckBox*>(marked_.data())) {
        check->setChecked(!check->isChecked());
        return true;
    }
    auto* option = qobject_cast<QRadioButton*>(marked_.data());
    if (!option) return false;
    QRadioButton* partner = nullptr;
    if (QWidget* parent = option->parentWidget()) {
        for (auto* sibling : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != option) {
                partner = sibling;
                break;
            }
    }
    const bool wasSet = option->isChecked();
    // The pair is flipped by hand: an exclusive option cannot be cleared directly.
    option->setAutoExclusive(false);
    if (partner) partner->setAutoExclusive(false);
    option->setChecked(!wasSet);
    if (partner) partner->setChecked(wasSet);
    option->setAutoExclusive(true);
    if (partner) partner->setAutoExclusive(true);
    QRadioButton* nowSet = wasSet && partner ? partner : option;
    nowSet->setFocus(Qt::OtherFocusReason);
    mark(nowSet);
    return true;
}

// While a check box or option is marked, whatever key arrives flips it, Return included; Return
// presses a button only when neither is marked. True means the key is used up.
bool KaqDialog::keyPreview(QKeyEvent* event) {
    if (toggleMarked()) return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return pressFocusedOrDefault();
    return false;
}

bool KaqDialog::keyReleasePreview(QKeyEvent*) {
    return false;
}

void KaqDialog::closeEvent(QCloseEvent* event) {
    // The dialog is kept and reused: closing by the frame only answers it.
    event->ignore();
    if (isVisible()) frameClosed();
}

void KaqDialog::showEvent(QShowEvent* event) {
    watchChildren();
    QWidget::showEvent(event);
}

// Runs at every show to reach children at any depth. Installing the same filter again is harmless,
// as Qt keeps it once.
void KaqDialog::watchChildren() {
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void KaqDialog::mark(QAbstractButton* control) {
    if (!control || control == marked_) return;
    // The old control must be unmarked first, because unmark() restores it from savedPalette_ and
    // savedAutoFill_, which the next lines overwrite.
    unmark();
    marked_ = control;
    savedPalette_ = control->palette();
    savedAutoFill_ = control->autoFillBackground();
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Button, kFocusOrange);
    palette.setColor(QPalette::Window, kFocusOrange);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void KaqDialog::unmark() {
    QAbstractButton* control = marked_;
    marked_ = nullptr;
    if (!control) return;
    QFont font = control->font();
    font.setBold(false);
    control->setFont(font);
    // With restoreButtonFace_ the button and window colours come from the application's palette;
    // the other colours still come from the saved one.
    if (restoreButtonFace_) {
        QPalette palette = savedPalette_;
        const QColor face = QApplication::palette().color(QPalette::Button);
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        control->setPalette(palette);
    } else {
        control->setPalette(savedPalette_);
    }
    control->setAutoFillBackground(savedAutoFill_);
}

bool KaqDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
        break;
    case QEvent::FocusIn:
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && !unmarked_.contains(button)) mark(button);
        break;
    case QEvent::FocusOut: {
        // Another window taking the focus does not move it inside the dialog.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The mark stays while another window or a popup has the focus, so it still shows where
        // the keys will go on return.
        if (watched == marked_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) unmark();
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key is delivered to the focus widget and then, if ignored, to its parents:
        // preview it once, where it first arrives.
        QWidget* first = focusWidget() ? focusWidget() : this;
        // A second preview of the same key at a parent would flip a marked box straight back.
        if (watched != first) break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift, Ctrl and the like type nothing: held for a capital or pressed by mistake,
        // they neither flip a marked box nor answer a dialog.
        if (IsModifierKey(key->key())) break;
        const bool discard = event->type() == QEvent::KeyPress ? keyPreview(key) : keyReleasePreview(key);
        // Stopping here keeps the key from the widget: a space that has just flipped a check box
        // must not also reach the box.
        if (discard) return true;
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kaq
