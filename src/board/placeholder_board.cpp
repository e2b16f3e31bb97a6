/*
 * Shows a plain full-screen board with two scores and a clock, polled from the shared state by a
 * timer instead of being told of changes. RegisterPlaceholderBoard installs two services: one
 * creates the single board on first use and shows it, the other returns it. Closing the window
 * asks the main loop to stop.
 */
#include "board/placeholder_board.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/services.h"

namespace kaq::board {
namespace {

QLabel* MakeLabel(const char* name, int pixelSize, const char* colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QString("color: %1;").arg(colour));
    return label;
}

QString ClockText(std::int64_t ms) {
    // Negative time reads as 0:00. Part seconds are dropped: 125900 ms gives 125 s, shown as 2:05.
    if (ms < 0) ms = 0;
    const std::int64_t seconds = ms / 1000;
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

// Null until ChooseRez first runs; later runs show the same board again.
PlaceholderBoard* gBoard = nullptr;

}  // namespace

PlaceholderBoard::PlaceholderBoard(QWidget* parent) : QWidget(parent) {
    setObjectName("ScoreboardForm");
    setWindowTitle("KAQ");
    setStyleSheet("background-color: black;");
    scoreLeft_ = MakeLabel("lblScore_Left", 240, "red", this);
    scoreRight_ = MakeLabel("lblScore_Right", 240, "lime", this);
    clock_ = MakeLabel("lblClock", 160, "white", this);
    auto* scores = new QHBoxLayout;
    scores->addWidget(scoreLeft_);
    scores->addWidget(scoreRight_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scores, 2);
    layout->addWidget(clock_, 1);
    auto* refresh = new QTimer(this);
    connect(refresh, &QTimer::timeout, this, &PlaceholderBoard::Refresh);
    refresh->start(50);
    // Fills the labels at once, so they aren't blank until the first tick 50 ms later.
    Refresh();
}

void PlaceholderBoard::Refresh() {
    // Only changes are set: restyling a label on every tick costs more than the whole loop.
    const auto setIfChanged = [](QLabel* label, const QString& text) {
        if (label->text() != text) label->setText(text);
    };
    setIfChanged(scoreLeft_, QString::number(Bout().ScoreLeft));
    setIfChanged(scoreRight_, QString::number(Bout().ScoreRight));
    setIfChanged(clock_, ClockText(Clock().TimeLeftMs));
    // White while the clock is halted, yellow while it runs.
    const QString style = Clock().ClockHalted ? "color: white;" : "color: yellow;";
    if (clock_->styleSheet() != style) clock_->setStyleSheet(style);
}

void PlaceholderBoard::closeEvent(QCloseEvent* event) {
    RequestLoopStop();
    event->accept();
}

void RegisterPlaceholderBoard() {
    auto& services = Registered();
    services.ChooseRez = [] {
        if (!gBoard) gBoard = new PlaceholderBoard;
        gBoard->showFullScreen();
    };
    // Returns null as long as no board has been chosen.
    services.ScoreboardForm = []() -> QWidget* { return gBoard; };
}

}  // namespace kaq::board
