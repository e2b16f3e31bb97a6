/*
 * Lays out the quick set-up dialog and ties it to the QuickSetup object, which holds all the
 * choices. Button presses go to that object, and its signals come back to refresh, show, hide or
 * focus this window. The window decides nothing itself, so a new control needs both a forwarded
 * click and a line in Refresh if its look can change.
 */
#include "competition/quick_setup_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "settings/named_widget.h"

namespace kaq::competition {
namespace {

using settings::Named;

// The QPointer turns null by itself when the window is deleted, so a stale pointer is not handed
// out.
QPointer<QuickSetupWindow>& Holder() {
    static QPointer<QuickSetupWindow> window;
    return window;
}

}  // namespace

QuickSetupWindow::QuickSetupWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmQuickSetup"), parent) {
    setWindowTitle(QStringLiteral("Quick Setup"));
    setFixedSize(430, 250);
    auto* title = Named(new QLabel(QStringLiteral("Quick Setup"), this), "Label3", 10, 8, 410, 28);
    title->setFont(PixelFont(QStringLiteral("Arial"), 20, true));
    title->setAlignment(Qt::AlignCenter);
    Named(new QLabel(QStringLiteral("Number of Fencers:"), this), "Label1", 14, 48, 140, 24);
    lblChooseNum_ = Named(new QLabel(QStringLiteral("8"), this), "lblChooseNum", 156, 44, 40, 30);
    lblChooseNum_->setFont(PixelFont(QStringLiteral("Arial"), 22, true));
    // Buttons stand 58 pixels apart: 2 is at x = 14 and 8 at x = 14 + 58 * 6 = 362, ending at 412
    // within the width of 430.
    for (int n = kFewestFencers; n <= kMostFencers; ++n) {
        auto* b = Named(new QPushButton(QString::number(n), this), QStringLiteral("cmd%1").arg(n),
                        14 + 58 * (n - kFewestFencers), 84, 50, 40);
        b->setFont(PixelFont(QStringLiteral("Courier New"), 20, true));
        counts_[n - kFewestFencers] = b;
        connect(b, &QPushButton::clicked, this, [n] { TheQuickSetup().CountClicked(n); });
    }
    Named(new QLabel(QStringLiteral("Selected Format:"), this), "Label4", 14, 138, 120, 26);
    cmdChangeType_ = Named(new QPushButton(QStringLiteral("Pool"), this), "cmdChangeType", 140, 134, 180, 32);
    auto* line = Named(new QFrame(this), "Line1", 10, 174, 410, 2);
    line->setFrameShape(QFrame::HLine);
    auto* warning = Named(new QLabel(QStringLiteral("No names or graphics, erases anything in progress."), this),
                          "Label2", 14, 180, 400, 22);
    warning->setStyleSheet(QStringLiteral("color: #C00000"));
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 14, 208, 120, 32);
    cmdDone_ = Named(new QPushButton(QStringLiteral("Done"), this), "cmdDone", 296, 208, 120, 32);
    // Tab goes from the last count button to Cancel, then the format button, then Done, which
    // differs from the order they were created in.
    setTabOrder(counts_.back(), cancel);
    setTabOrder(cancel, cmdChangeType_);
    setTabOrder(cmdChangeType_, cmdDone_);
    setPointerOnDefault(false);

    QuickSetup& setup = TheQuickSetup();
    connect(cmdChangeType_, &QPushButton::clicked, this, [] { TheQuickSetup().ChangeTypeClicked(); });
    connect(cancel, &QPushButton::clicked, this, [] { TheQuickSetup().CancelClicked(); });
    connect(cmdDone_, &QPushButton::clicked, this, [] { TheQuickSetup().DoneClicked(); });
    // With `this` as context, Qt drops these connections when the window is destroyed; the
    // QuickSetup object outlives it and may go on emitting.
    connect(&setup, &QuickSetup::changed, this, [this] { Refresh(); });
    connect(&setup, &QuickSetup::showRequested, this, [this] {
        markOpen(true);
        placeTopMost();
    });
    connect(&setup, &QuickSetup::hideRequested, this, [this] {
        hide();
        markOpen(false);
    });
    connect(&setup, &QuickSetup::focusRequested, this, [this](const QString& name) {
        // The name is matched against the widgets' object names; one that matches none is ignored.
        if (auto* w = findChild<QWidget*>(name)) w->setFocus(Qt::OtherFocusReason);
    });
    // Signals sent before the window existed are not repeated, so the present state is read once
    // here.
    Refresh();
}

void QuickSetupWindow::Refresh() {
    const QuickSetup& s = TheQuickSetup();
    lblChooseNum_->setText(s.ChooseNum);
    for (int n = kFewestFencers; n <= kMostFencers; ++n)
        counts_[n - kFewestFencers]->setEnabled(s.CountButtonEnabled(n));
    cmdChangeType_->setText(s.ChangeTypeCaption);
}

bool QuickSetupWindow::keyPreview(QKeyEvent* event) {
    // False lets Tab through to move the focus; true uses up the key, Enter included once it has
    // pressed its button.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) pressFocusedOrDefault();
    return true;
}

bool QuickSetupWindow::keyReleasePreview(QKeyEvent* event) {
    return event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
}

// Closing by the frame counts as Cancel, so the mode noted at opening is put back and the board is
// released.
void QuickSetupWindow::frameClosed() {
    TheQuickSetup().CancelClicked();
}

QuickSetupWindow* TheQuickSetupWindow() {
    QPointer<QuickSetupWindow>& window = Holder();
    // Built on first use and again after a destruction. It has no parent to delete it, so
    // DestroyQuickSetupWindow must.
    if (!window) window = new QuickSetupWindow;
    return window;
}

void DestroyQuickSetupWindow() {
    // Deleting null does nothing, so this may be called with no window built, or twice.
    delete Holder().data();
}

}  // namespace kaq::competition
