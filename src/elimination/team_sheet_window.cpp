/*
 * Builds the sheet's controls once, in the constructor, and from then on only copies the match's
 * model into them. The operator's actions run the other way: each handler calls a TeamMatch method
 * and changes no match data itself, and Mirror brings the outcome back to the screen. While Mirror
 * writes, mirroring_ is set so that the handlers for edits and the check box don't send the
 * model's own values back as input. Calls to the match from the event filter wait for the event
 * loop, so the control finishes its own event first.
 */
#include "elimination/team_sheet_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/kaq_state.h"
#include "core/status_store.h"
#include "platform/window_place.h"
#include "sheets/sheet_controls.h"

namespace kaq::elimination {
namespace {

using sheets::Box;
using sheets::Button;
using sheets::Label;
using sheets::SetText;

constexpr int kFrameTop = 40;
constexpr int kFrameWidth = 173;
constexpr int kFrameHeight = 373;
// At 15 twips to the pixel, 120 twips are 8 pixels and 4560 are 304.
constexpr int kLeftFrameX = 8;     // 120 twips
constexpr int kRightFrameX = 304;  // 4560 twips

// A child widget doesn't fill its own background by default, so the palette colour would not show
// without the last call.
void Paint(QWidget* w, unsigned ground) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, FromWindowsColour(ground));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void PaintText(QWidget* w, unsigned colour) {
    QPalette palette = w->palette();
    // All three groups are set so that the colour holds when the window loses activation or the
    // box is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, FromWindowsColour(colour));
    w->setPalette(palette);
}

}  // namespace

// The window keeps a reference to the match, so the match must outlive it.
TeamSheetWindow::TeamSheetWindow(TeamMatch& match, QWidget* parent) : KaqDialog("frmTeam", parent), match_(match) {
    setWindowTitle(QStringLiteral("Team Round"));
    setFixedSize(platform::TwipsToPixels(7260), platform::TwipsToPixels(7125));
    setFont(DialogFont());
    Paint(this, 0xC0C0C0);
    setOpenFlag(&BoardFocus().Flags.SheetOpen);
    // Both teams come before the buttons, because BuildButtons connects to the sub buttons made
    // here.
    BuildTeam(Team::B);
    BuildTeam(Team::A);
    BuildMiddle();
    BuildButtons();
    setDefaultButton(done_);
    // Attached last: Mirror dereferences the controls without a test, so all of them must exist
    // before the match can call it.
    match_.AttachView(this);
}

TeamSheetWindow::~TeamSheetWindow() {
    // Leaves the match without a pointer to a destroyed window.
    match_.AttachView(nullptr);
}

// The team's controls are children of its frame, so MirrorTeam can move the whole team to the
// other side by moving the frame alone.
void TeamSheetWindow::BuildTeam(Team team) {
    const bool isA = team == Team::A;
    TeamControls& c = isA ? a_ : b_;
    const QString letter = isA ? QStringLiteral("A") : QStringLiteral("B");
    c.frame = new QGroupBox(isA ? QStringLiteral("Team A") : QStringLiteral("Team B"), this);
    c.frame->setObjectName(isA ? QStringLiteral("fraA_Team") : QStringLiteral("fraB_Team"));
    c.frame->setGeometry(isA ? kRightFrameX : kLeftFrameX, kFrameTop, kFrameWidth, kFrameHeight);
    Paint(c.frame, 0xE0E0E0);
    QWidget* f = c.frame;

    c.score = Box("txtTeam" + letter + "Score", f, {36, 20, 100, 46}, false);
    c.score->setFont(PixelFont(QStringLiteral("Arial"), 32, true));
    c.score->setAlignment(Qt::AlignCenter);
    c.score->setText(QStringLiteral("0"));
    c.score->installEventFilter(this);
    // textEdited fires for the operator's typing and not for setText, so scores written by the
    // program don't come back as edits.
    connect(c.score, &QLineEdit::textEdited, this, [this, team](const QString& text) {
        if (!mirroring_) match_.ScoreTextChanged(team, text);
    });
    c.up = Box("txtTeam" + letter + "Up", f, {8, 74, 157, 24});
    c.up->setAlignment(Qt::AlignCenter);
    c.up->installEventFilter(this);
    // The two captions are named after the other team, as the sheet always had them.
    Label(isA ? QStringLiteral("Label4") : QStringLiteral("Label3"), QStringLiteral("Double-click name to withdraw"), f,
          {4, 100, 165, 16}, Qt::AlignCenter)
        ->setFont(PixelFont(QStringLiteral("Arial"), 10));
    Label(isA ? QStringLiteral("Label7") : QStringLiteral("Label6"), QStringLiteral("Up next:"), f, {8, 120, 157, 16});
    c.next = Box("txtTeam" + letter + "Next", f, {8, 138, 157, 22});
    c.next->setAlignment(Qt::AlignCenter);
    Label(isA ? QStringLiteral("lblTeamB") : QStringLiteral("lblTeamA"),
          isA ? QStringLiteral("Team A") : QStringLiteral("Team B"), f, {8, 168, 157, 18}, Qt::AlignCenter)
        ->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    // The rows stand 28 pixels apart, at 192, 220 and 248. The numbers given here are only the
    // starting ones; MirrorTeam replaces them with those in force.
    for (int k = 0; k < 3; ++k) {
        c.numbers[k] = Label(QStringLiteral("lbl%1%2").arg(letter).arg(k + 1), QString::number(k + (isA ? 1 : 4)), f,
                             {8, 192 + 28 * k, 18, 22}, Qt::AlignCenter);
        c.names[k] = Box(QStringLiteral("Name%1(%2)").arg(letter).arg(k), f, {28, 192 + 28 * k, 137, 22});
    }
    // The reserve's box has no number label, since a reserve carries no number of his own.
    c.names[3] = Box(QStringLiteral("Name%1(3)").arg(letter), f, {28, 280, 137, 22});
    c.sub = Button("cmdTeam" + letter + "Sub", QStringLiteral("Use alternate in this bout"), f, {8, 314, 157, 40});
    connect(c.sub, &QPushButton::clicked, this, [this, team] { match_.Substitute(team); });
}

void TeamSheetWindow::BuildMiddle() {
    Label(QStringLiteral("Label1"), QStringLiteral("Team Round"), this, {185, 44, 115, 18}, Qt::AlignCenter);
    round_ = Label(QStringLiteral("lblRound"), QStringLiteral("1"), this, {185, 62, 115, 30}, Qt::AlignCenter);
    round_->setFont(PixelFont(QStringLiteral("Arial"), 24, true));
    roundPair_ =
        Label(QStringLiteral("lblRoundPair"), QStringLiteral("  vs  "), this, {185, 94, 115, 24}, Qt::AlignCenter);
    roundPair_->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstOrderTeamBouts"));
    list_->setGeometry(207, 122, 70, 150);
    // itemClicked answers the mouse only, so setting the current row in Mirror doesn't choose a
    // bout.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { match_.ChooseBout(list_->row(item)); });
    Label(QStringLiteral("Label2"), QStringLiteral("Team Format:"), this, {185, 278, 115, 16}, Qt::AlignCenter);
    format_ = Label(QStringLiteral("lblTeamFormat"), QString(), this, {185, 294, 115, 16}, Qt::AlignCenter);
    all9_ = Label(QStringLiteral("lblAll9"), QStringLiteral("Fence All 9"), this, {185, 310, 115, 16}, Qt::AlignCenter);
    ref_ = Label(QStringLiteral("lblRef"), QStringLiteral("Referee:"), this, {185, 332, 115, 16});
    refName_ = Label(QStringLiteral("lblRefName"), QString(), this, {185, 348, 115, 16});
    time_ = Label(QStringLiteral("lblTime"), QStringLiteral("Time:"), this, {185, 368, 115, 16});
    startTime_ = Label(QStringLiteral("lblStartTime"), QString(), this, {185, 384, 115, 16});
}

void TeamSheetWindow::BuildButtons() {
    switchSides_ =
        Button(QStringLiteral("cmdSwitchSides"), QStringLiteral("<< Switch Sides >>"), this, {167, 8, 150, 26});
    // Lies exactly over the Switch Sides button; Mirror shows one of the two at a time.
    switchNumbers_ =
        Button(QStringLiteral("cmdSwitchNumbers"), QStringLiteral("<< Switch Numbers >>"), this, {167, 8, 150, 26});
    switchNumbers_->hide();
    connect(switchSides_, &QPushButton::clicked, this, [this] { match_.SwitchTeamSides(); });
    connect(switchNumbers_, &QPushButton::clicked, this, [this] { match_.SwitchTeamNumbers(); });
    noLimit_ = new QCheckBox(QStringLiteral("Enable unlimited substitutions"), this);
    noLimit_->setObjectName(QStringLiteral("chkNoLimitSubs"));
    noLimit_->setGeometry(8, 418, 240, 20);
    // Set before the signal is connected, so this starting value doesn't reach the match as an
    // operator's choice.
    noLimit_->setChecked(true);
    connect(noLimit_, &QCheckBox::toggled, this, [this](bool on) {
        if (!mirroring_) match_.SetNoLimitSubs(on);
    });
    undo_ = Button(QStringLiteral("cmdUndo"), QStringLiteral("Back"), this, {8, 442, 80, 26});
    skip_ = Button(QStringLiteral("cmdSkipBout"), QStringLiteral("Skip Bout"), this, {96, 442, 90, 26});
    done_ = Button(QStringLiteral("cmdDone"), QStringLiteral("Done"), this, {300, 442, 80, 26});
    finalize_ = Button(QStringLiteral("cmdFinalize"), QStringLiteral("Make Final"), this, {388, 442, 88, 26});
    connect(undo_, &QPushButton::clicked, this, [this] { match_.Back(); });
    connect(skip_, &QPushButton::clicked, this, [this] { match_.SkipBout(); });
    connect(done_, &QPushButton::clicked, this, [this] { match_.Done(); });
    connect(finalize_, &QPushButton::clicked, this, [this] { match_.MakeFinal(QDateTime::currentDateTime()); });
    // Qt runs slots in the order they were connected, and Substitute was connected in BuildTeam,
    // so the focus moves to Done after the substitution has run.
    for (QPushButton* b : {a_.sub, b_.sub})
        connect(b, &QPushButton::clicked, this, [this] { done_->setFocus(Qt::OtherFocusReason); });
}

void TeamSheetWindow::MirrorTeam(Team team) {
    const TeamSheetModel& m = match_.Model();
    const bool isA = team == Team::A;
    TeamControls& c = isA ? a_ : b_;
    // With FrameALeft false, team A compares unequal and goes right, while team B compares equal
    // and goes left. The two frames therefore never land on the same side.
    const bool leftFrame = isA == m.FrameALeft;
    c.frame->move(leftFrame ? kLeftFrameX : kRightFrameX, kFrameTop);
    // A score box that has the focus and already shows the model's text is left alone, so
    // mirroring in the middle of typing doesn't disturb the cursor or selection.
    if (!c.score->hasFocus() || c.score->text() != (isA ? m.TeamAScore : m.TeamBScore))
        SetText(c.score, isA ? m.TeamAScore : m.TeamBScore);
    PaintText(c.score, isA ? m.ScoreColourA : m.ScoreColourB);
    SetText(c.up, isA ? m.TeamAUp : m.TeamBUp);
    SetText(c.next, isA ? m.TeamANext : m.TeamBNext);
    const auto& names = isA ? m.NameA : m.NameB;
    for (int k = 0; k < 4; ++k) SetText(c.names[k], names[k]);
    const bool switched = match_.State().TeamNumbersSwitched;
    for (int k = 0; k < 3; ++k) SetText(c.numbers[k], QString::number(MemberOfBox(team, k, switched)));
    c.names[3]->setVisible(isA ? m.ReserveAVisible : m.ReserveBVisible);
    c.sub->setEnabled(isA ? m.SubAEnabled : m.SubBEnabled);
}

// Does nothing when called while already running. Setting the check box below emits toggled, which
// without the flag would call SetNoLimitSubs and change the match from inside its own mirroring.
void TeamSheetWindow::Mirror() {
    if (mirroring_) return;
    mirroring_ = true;
    const TeamSheetModel& m = match_.Model();
    MirrorTeam(Team::A);
    MirrorTeam(Team::B);
    SetText(round_, m.Round);
    SetText(roundPair_, m.RoundPair);
    const QStringList& order = CompetitionData().Team.RelayOrder;
    // The list is rebuilt only when its count or a text differs, for instance after a fenced pair
    // has become "---". The count is compared first, so item(k) exists for each k the loop
    // reaches.
    bool same = list_->count() == order.size();
    for (int k = 0; same && k < order.size(); ++k) same = list_->item(k)->text() == order[k];
    if (!same) {
        list_->clear();
        list_->addItems(order);
    }
    // Must follow the rebuild, because clearing the list loses the current row.
    list_->setCurrentRow(m.ListIndex);
    list_->setEnabled(m.ListEnabled);
    SetText(format_, m.FormatText);
    all9_->setVisible(m.All9Visible);
    SetText(refName_, m.RefName);
    SetText(startTime_, m.StartTime);
    if (m.RefName.isEmpty()) ref_->hide();
    refName_->setVisible(!m.RefName.isEmpty());
    time_->setVisible(!m.StartTime.isEmpty());
    noLimit_->setChecked(m.NoLimitSubs);
    noLimit_->setEnabled(m.NoLimitEnabled);
    switchSides_->setVisible(m.SwitchSidesVisible);
    switchNumbers_->setVisible(!m.SwitchSidesVisible);
    finalize_->setEnabled(m.FinalizeEnabled);
    skip_->setEnabled(m.SkipEnabled);
    undo_->setEnabled(m.UndoEnabled);
    // Comes after the enabling above, since ApplyFocus passes over a disabled target.
    ApplyFocus();
    mirroring_ = false;
}

// Carries out each focus request once, by comparing the model's request number with the last one
// applied. While the window is hidden the number isn't recorded, so the request waits for a later
// Mirror. Once visible, it counts as applied even if its target is disabled, and later mirroring
// doesn't pull the focus back from where the operator has put it.
void TeamSheetWindow::ApplyFocus() {
    const TeamSheetModel& m = match_.Model();
    if (m.FocusRequest == focusApplied_ || !isVisible()) return;
    focusApplied_ = m.FocusRequest;
    QWidget* target = nullptr;
    switch (m.Focus) {
    case TeamControl::Done: target = done_; break;
    case TeamControl::Finalize: target = finalize_; break;
    case TeamControl::ScoreA: target = a_.score; break;
    case TeamControl::ScoreB: target = b_.score; break;
    case TeamControl::None: break;
    }
    if (!target || !target->isEnabled()) return;
    giveFocus(target);
    // With the text selected, the next digit typed replaces the old score.
    if (auto* box = qobject_cast<QLineEdit*>(target); box && m.SelectFocusText) box->selectAll();
}

// Opens before mirroring, because ApplyFocus skips a window that isn't visible yet.
void TeamSheetWindow::ShowSheet() {
    openDialog();
    Mirror();
}

void TeamSheetWindow::HideSheet() {
    if (isOpen()) closeDialog();
}

// Answers team B for anything that isn't team A's, so it may be asked only about the score and up
// boxes.
Team TeamSheetWindow::TeamOf(const QObject* object) const {
    return object == a_.score || object == a_.up ? Team::A : Team::B;
}

// Watches the score and up boxes of both teams. Only the double-click on an up box is consumed;
// other events go on to the base class, so the boxes still handle them.
bool TeamSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool score = watched == a_.score || watched == b_.score;
    const bool up = watched == a_.up || watched == b_.up;
    if (score || up) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (up) {
                const Team team = TeamOf(watched);
                // Withdraw asks the operator questions, so it is put off until the double-click
                // has been dealt with.
                QTimer::singleShot(0, this, [this, team] { match_.Withdraw(team); });
                return true;
            }
            break;
        // The filter sees the release before the box does, so the selection is delayed until the
        // box has handled the click.
        case QEvent::MouseButtonRelease:
            // A click selects the whole score, so the next digit replaces it.
            if (score) QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window, opening a popup or having a message open doesn't count
            // as leaving the score. Without these tests LeaveScore would run although the operator
            // is still busy with the box.
            if (score && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !BoardFocus().Flags.MessageOpen) {
                const Team team = TeamOf(watched);
                QTimer::singleShot(0, this, [this, team] { match_.LeaveScore(team); });
            }
            break;
        }
        default: break;
        }
    }
    return KaqDialog::eventFilter(watched, event);
}

// Returning true keeps the key from the focused control, and false lets it through. The order
// matters: Make Final swallows even Escape, and Escape or "#" is taken before the digit test.
bool TeamSheetWindow::keyPreview(QKeyEvent* event) {
    // Make Final answers a click only.
    if (focusWidget() == finalize_) return true;
    const int key = event->key();
    if (key == Qt::Key_Escape || event->text() == QStringLiteral("#")) {
        match_.Escape();
        return true;
    }
    // A modifier pressed alone passes, so that combinations such as Shift+Tab can still form.
    if (IsModifierKey(key)) return false;
    // The score boxes take digits and Backspace; no other key acts on a box or a list.
    const bool digit = event->text().size() == 1 && event->text()[0].isDigit();
    // Inside a text box this gives false, so the digit reaches the box; anywhere else the base
    // class decides.
    if (digit || key == Qt::Key_Backspace)
        return qobject_cast<QLineEdit*>(focusWidget()) == nullptr && KaqDialog::keyPreview(event);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return KaqDialog::keyPreview(event);
    // Keys not dealt with above are swallowed, except while the check box is the marked control,
    // when the base class gets them.
    return MarkedControl() == noLimit_ ? KaqDialog::keyPreview(event) : true;
}

// A Qt button is clicked by the release of the space bar, so Make Final has to be shielded from
// releases as well as presses.
bool TeamSheetWindow::keyReleasePreview(QKeyEvent* event) {
    return focusWidget() == finalize_ || KaqDialog::keyReleasePreview(event);
}

// Closing the window by its frame is the same to the match as pressing Done.
void TeamSheetWindow::frameClosed() {
    match_.Done();
}

}  // namespace kaq::elimination
