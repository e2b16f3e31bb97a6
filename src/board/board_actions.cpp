#include "board/board_actions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSysInfo>
#include <QWidget>

#include "board/scoreboard.h"
#include "core/data_folder.h"
#include "core/services.h"

namespace kaq::board {
namespace {

// Where the last GiveFocus put the focus. The window system moves the activation later; a key
// handed on before then belongs there, not to the board that still holds the focus.
QPointer<QWidget>& FocusTarget() {
    static QPointer<QWidget> target;
    return target;
}

bool OnBoard(const QWidget* w) {
    const QWidget* board = Registered().ScoreboardForm();
    return board && (w == board || board->isAncestorOf(w));
}

BoardActionHooks MakePlain() {
    BoardActionHooks h;
    const auto nothing = [] {};
    h.StartMainAppTimer = [] { Registered().StartMainAppTimer(); };
    h.FindWindow = [](const QString& name) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name) return w;
        return nullptr;
    };
    h.BringToFront = [](QWidget* w) {
        if (!w) return;
        w->raise();
        if (w->isWindow()) w->activateWindow();
    };
    h.GiveFocus = [](QWidget* w) {
        if (!w) return;
        // A window brought back gives the focus to the control that had it there.
        QWidget* target = w->isWindow() && w->focusWidget() ? w->focusWidget() : w;
        if (w->isWindow()) w->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        FocusTarget() = target;
    };
    h.ResendKey = [](const QKeyEvent& key) {
        // The window now in front receives the very key that was typed.
        if (QWidget* target = DialogKeyTarget()) QApplication::postEvent(target, key.clone());
    };
    h.BroadcastTick = nothing;
    h.GraphicsFlagsPath = [] { return DataFolderPath() + "graphics/flags/"; };
    h.GraphicsPixPath = [] { return DataFolderPath() + "graphics/pix/"; };
    h.FlagsPath = [] { return DataFolderPath() + "graphics/flags/"; };
    h.PixPath = [] { return DataFolderPath() + "graphics/pix/"; };
    h.MachineName = [] { return QSysInfo::machineHostName(); };
    return h;
}

}  // namespace

QWidget* DialogKeyTarget() {
    QWidget* target = QApplication::focusWidget();
    if (!target || OnBoard(target)) target = FocusTarget();
    if (!target || OnBoard(target) || !target->isVisible()) return nullptr;
    return target;
}

BoardActionHooks& BoardActions() {
    static BoardActionHooks hooks = MakePlain();
    return hooks;
}

void ResetBoardActions() {
    BoardActions() = MakePlain();
}

}  // namespace kaq::board
