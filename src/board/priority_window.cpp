#include "board/priority_window.h"

#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dialog.h"
#include "engine/priority_draw.h"

namespace kaq::board {
namespace {

QPointer<PriorityWindow> gWindow;

QString BorderStyle(const QString& name, unsigned winColour) {
    const unsigned r = winColour & 0xFF, g = (winColour >> 8) & 0xFF, b = (winColour >> 16) & 0xFF;
    return QStringLiteral("QFrame#%1 { border: 3px solid rgb(%2, %3, %4); }").arg(name).arg(r).arg(g).arg(b);
}

QFrame* BorderAround(QPushButton* button, const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // Under the frame's style sheet (the draw's colour) the button would take the application's
    // font in place of the dialog's, which its width was measured in.
    button->setFont(DialogFont());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(button);
    return frame;
}

}  // namespace

PriorityWindow::PriorityWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("frmPriority");
    setWindowTitle("Choose Priority");

    pickLeft_ = new QPushButton("Priority Left", this);
    pickLeft_->setObjectName("cmdPickLeft");
    pickRight_ = new QPushButton("Priority Right", this);
    pickRight_->setObjectName("cmdPickRight");
    random_ = new QPushButton("Randomly Choose Priority", this);
    random_->setObjectName("cmdRandom_priority");
    cancel_ = new QPushButton("Cancel Priority", this);
    cancel_->setObjectName("cmdCancel");
    leftBorder_ = BorderAround(pickLeft_, "shpLeftBorder", this);
    rightBorder_ = BorderAround(pickRight_, "shpRightBorder", this);
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);

    auto* grid = new QGridLayout(this);
    grid->addWidget(leftBorder_, 0, 0);
    grid->addWidget(rightBorder_, 0, 1);
    grid->addWidget(line, 1, 0, 1, 2);
    grid->addWidget(random_, 2, 0, 1, 2);
    grid->addWidget(cancel_, 3, 0, 1, 2);
    setFont(DialogFont());
    ReserveRoomForMark(this);

    for (QPushButton* b : {pickLeft_, pickRight_, random_, cancel_}) b->setAutoDefault(false);
    connect(pickLeft_, &QPushButton::clicked, this, [this] {
        engine::PriorityPickLeft();
        Refresh();
    });
    connect(pickRight_, &QPushButton::clicked, this, [this] {
        engine::PriorityPickRight();
        Refresh();
    });
    connect(random_, &QPushButton::clicked, this, [this] {
        engine::PriorityRandom();
        Refresh();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        engine::PriorityCancelClick();
        Refresh();
    });

    // The draw's flicker runs in the engine; the window follows it while shown.
    refresh_ = new QTimer(this);
    refresh_->setInterval(20);
    connect(refresh_, &QTimer::timeout, this, &PriorityWindow::Refresh);
    Refresh();
}

void PriorityWindow::Refresh() {
    const auto& draw = engine::PriorityDraw();
    leftBorder_->setStyleSheet(BorderStyle("shpLeftBorder", draw.LeftBorder));
    rightBorder_->setStyleSheet(BorderStyle("shpRightBorder", draw.RightBorder));
}

void PriorityWindow::ShowForDraw() {
    Refresh();
    // Measured at every showing, not only when built: the one window serves every draw, and
    // whatever restyled it meanwhile must not leave the bold mark without room.
    ReserveRoomForMark(this);
    show();
    raise();
    activateWindow();
    random_->setFocus();
    QCursor::setPos(random_->mapToGlobal(random_->rect().center()));
    refresh_->start();
}

void PriorityWindow::HideForDraw() {
    refresh_->stop();
    hide();
}

void PriorityWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter acts on the focused button; on cancel it keeps the window until the decision.
    QWidget* focused = focusWidget();
    if (focused == cancel_) {
        engine::PriorityCancelEnter();
    } else if (focused == pickLeft_) {
        engine::PriorityPickLeft();
    } else if (focused == pickRight_) {
        engine::PriorityPickRight();
    } else if (focused == random_) {
        engine::PriorityRandom();
    }
    Refresh();
    event->accept();
}

void BuildPriorityWindow() {
    if (!gWindow) gWindow = new PriorityWindow();
}

PriorityWindow* ThePriorityWindow() {
    return gWindow;
}

}  // namespace kaq::board
