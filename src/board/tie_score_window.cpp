/*
 * Asks for a priority when the scores are tied and waits for the answer. The three buttons and the
 * closing of the frame all end in Choose, which hands the answer to the engine and closes the
 * dialog. Ask polls the dialog's open flag and then reads the answer back from the engine.
 */
#include "board/tie_score_window.h"

#include <QLabel>
#include <QPushButton>

#include "board/engine_dialogs.h"
#include "core/kaq_state.h"
#include "core/poll_wait.h"

namespace kaq::board {
namespace {

using namespace dialog_layout;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(Font("Courier New", 14.25, false));
    // An auto-default button takes over Enter when it gets the focus; with this off, the default
    // set by the window stays.
    button->setAutoDefault(false);
    Place(button, l, t, w, h);
    return button;
}

}  // namespace

TieScoreWindow::TieScoreWindow(QWidget* parent) : KaqDialog("frmTieScore", parent) {
    setWindowTitle("Choose Priority");
    // Wider than the design, so the cancel caption fits on one line.
    setFixedSize(Px(5700), Px(2490));
    // 14737632 is 0xE0E0E0, a light grey with three equal bytes.
    SetBack(this, 14737632);
    auto* question = new QLabel("Score tied with no priority. Choose priority  or click cancel.", this);
    question->setObjectName("Label1");
    question->setFont(Font("Arial", 12));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    Place(question, 240, 60, 5220, 675);
    auto* left = MakeButton(this, "cmdPickLeft", "Left", 240, 840, 2520, 735);
    auto* right = MakeButton(this, "cmdPickRight", "Right", 2940, 840, 2520, 735);
    auto* cancel = MakeButton(this, "cmdCancel", "Cancel and return to bout in progress...", 240, 1620, 5220, 795);
    cancel->setFont(FontPx("Courier New", 13, false));
    setDefaultButton(cancel);
    setOpenFlag(&BoardFocus().Flags.PriorityDialogOpen);
    connect(left, &QPushButton::clicked, this, [this] { Choose(Side::Left); });
    connect(right, &QPushButton::clicked, this, [this] { Choose(Side::Right); });
    connect(cancel, &QPushButton::clicked, this, [this] { Choose(std::nullopt); });
}

void TieScoreWindow::Open() {
    engine::TieScoreOpened();
    openDialog();
}

engine::TieScoreAnswer TieScoreWindow::Ask() {
    Open();
    // The flag must already be up when openDialog returns, or the wait would end at once with an
    // earlier answer.
    PollUntil([] { return !BoardFocus().Flags.PriorityDialogOpen; });
    return engine::LastTieScoreAnswer();
}

// An empty priority means cancel. The answer is stored before the dialog closes, because closing
// ends the wait in Ask, which reads it straight away.
void TieScoreWindow::Choose(std::optional<Side> priority) {
    engine::TieScoreChoose(priority);
    closeDialog();
}

}  // namespace kaq::board
