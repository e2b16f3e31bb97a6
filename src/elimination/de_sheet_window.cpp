/*
 * Draws one DE sheet, of 8 or 16, and passes the operator's actions on to the tableau. The
 * constructor builds the controls from the layout and then attaches the window to the tableau.
 * From there clicks, typing, double-clicks and focus changes go out as calls on DeTableau, and
 * what the sheet shows comes back through Mirror, which copies the tableau's model into the
 * controls. The window decides nothing about bouts itself, so a change made only to a control is
 * lost at the next Mirror.
 */
#include "elimination/de_sheet_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/kaq_state.h"
#include "sheets/sheet_controls.h"

namespace kaq::elimination {
namespace {

using sheets::Box;
using sheets::Button;
using sheets::Label;
using sheets::SetText;

// Gives array-style object names: "Score2" with index 1 becomes "Score2(1)".
QString ArrayName(const QString& array, int index) {
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

// A place's ground on every state of the box, its name black even while it takes no click.
void PaintPlace(QLineEdit* box, unsigned colour) {
    // The last colour is kept as a property on the box, so repeated mirroring leaves the palette
    // alone. A new box has no such property and is therefore painted the first time, whatever the
    // colour.
    if (box->property("colour").isValid() && box->property("colour").toUInt() == colour) return;
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, FromWindowsColour(colour));
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    box->setPalette(palette);
    box->setProperty("colour", colour);
}

}  // namespace

// A size other than 16 is taken as 8, the same choice LayoutFor makes, so tableSize_ and layout_
// agree. The window attaches itself last, when the controls that Mirror writes to exist.
DeSheetWindow::DeSheetWindow(DeTableau& tableau, int tableSize, QWidget* parent)
    : KaqDialog(LayoutFor(tableSize).Bracket->ObjectName, parent),
      tableau_(tableau),
      tableSize_(tableSize == 16 ? 16 : 8),
      layout_(LayoutFor(tableSize)) {
    setWindowTitle(layout_.Bracket->Caption);
    setFont(PixelFont(QStringLiteral("Arial"), layout_.FontPx));
    // The layout is in fixed pixels, so the window must not be resized.
    setFixedSize(layout_.Client);
    // The sheet comes up over the board without moving the pointer.
    setPointerOnDefault(false);
    BuildHeader();
    BuildBracket();
    BuildButtons();
    setDefaultButton(done_);
    tableau_.AttachWindow(tableSize_, this);
}

// Detaches the window so that the tableau is not left with a pointer to a destroyed one.
DeSheetWindow::~DeSheetWindow() {
    tableau_.AttachWindow(tableSize_, nullptr);
}

void DeSheetWindow::BuildHeader() {
    const QRect& h = layout_.Header;
    const int x = h.left();
    const int y = h.top();
    Label(QStringLiteral("Label12"), QStringLiteral("Tableau:"), this, QRect(x, y, 64, 22));
    poolTab_ = Label(QStringLiteral("lblPoolTab"), QString(), this, QRect(x + 66, y, 220, 22));
    Label(QStringLiteral("Label1"), QStringLiteral("Format:"), this, QRect(x, y + 26, 64, 22));
    format_ = Label(QStringLiteral("lblFormat"), QString(), this, QRect(x + 66, y + 26, 220, 22));
    // Only the table of 8 has a bout number label; boutNumber_ may be used only behind the same
    // size test, as Mirror does.
    if (tableSize_ == 8) {
        Label(QStringLiteral("Label4"), QStringLiteral("Bout #:"), this, QRect(x + 300, y, 60, 22));
        boutNumber_ = Label(QStringLiteral("lblDEBoutNum"), QString(), this, QRect(x + 362, y, 60, 22));
    }
    // The referee and time labels are placed from the right edge, so they follow the wider header
    // of the table of 16.
    ref_ = Label(QStringLiteral("lblRef"), QStringLiteral("Referee:"), this, QRect(h.right() - 360, y, 70, 22));
    refName_ = Label(QStringLiteral("lblRefName"), QString(), this, QRect(h.right() - 288, y, 288, 22));
    time_ = Label(QStringLiteral("lblTime"), QStringLiteral("Time:"), this, QRect(h.right() - 360, y + 26, 70, 22));
    startTime_ = Label(QStringLiteral("lblStartTime"), QString(), this, QRect(h.right() - 288, y + 26, 288, 22));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(h.left(), h.bottom() + 4, h.width(), 2);
}

void DeSheetWindow::BuildBracket() {
    const DeBracket& t = *layout_.Bracket;
    for (const DeLine& line : layout_.Lines) {
        auto* frame = new QFrame(this);
        frame->setObjectName(line.Name);
        frame->setGeometry(line.Where);
        // The line is a plain frame filled with its window colour, which is why that colour is set
        // to black below.
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, Qt::black);
        frame->setPalette(palette);
        // Lines of the first two rounds are kept so that Mirror can hide them with their columns.
        // The lines of the final are not kept and stay visible.
        if (line.Round == 0) firstRoundLines_.push_back(frame);
        if (line.Round == 1) semiFinalLines_.push_back(frame);
    }
    const QFont bold = PixelFont(QStringLiteral("Arial"), layout_.FontPx + 3, true);
    names_.resize(t.ColumnSizes.size());
    for (int c = 0; c < static_cast<int>(t.ColumnSizes.size()); ++c) {
        // The last column of the table of 8 holds a single place, so its box is named without an
        // index and set in bold.
        const bool champion = tableSize_ == 8 && c == 3;
        for (int i = 0; i < t.ColumnSizes[c]; ++i) {
            QLineEdit* name =
                Box(champion ? QStringLiteral("Name4") : ArrayName(QStringLiteral("Name%1").arg(c + 1), i), this,
                    layout_.Names[c][i]);
            // Names cannot be tabbed to or typed in, but the event filter still needs their
            // double-clicks, which withdraw a fencer.
            name->setFocusPolicy(Qt::NoFocus);
            name->installEventFilter(this);
            if (champion) name->setFont(bold);
            names_[c].push_back(name);
        }
    }
    if (tableSize_ == 8)
        Label(QStringLiteral("Winner"), QStringLiteral("Winner"), this, layout_.WinnerCaption, Qt::AlignCenter)
            ->setFont(bold);
    scores_.resize(t.ScoreColumns);
    // Only the first ScoreColumns columns have score boxes, so scores_ can be shorter than names_.
    for (int c = 0; c < t.ScoreColumns; ++c)
        for (int i = 0; i < t.ColumnSizes[c]; ++i) {
            QLineEdit* score = Box(ArrayName(QStringLiteral("Score%1").arg(c + 1), i), this, layout_.Scores[c][i]);
            score->setAlignment(Qt::AlignCenter);
            if (c == 2) score->setFont(bold);
            score->installEventFilter(this);
            // The lambda keeps its own copy of the place, since it runs long after this loop has
            // ended.
            const PlaceRef box{c, i};
            // textEdited is not sent for text set with setText, unlike textChanged, so it suits a
            // box that both the operator and the program write to.
            connect(score, &QLineEdit::textEdited, this,
                    [this, box](const QString& text) { tableau_.EditScore(tableSize_, box, text); });
            scores_[c].push_back(score);
        }
    seeds_.resize(layout_.Seeds.size());
    for (int c = 0; c < static_cast<int>(layout_.Seeds.size()); ++c)
        for (int i = 0; i < static_cast<int>(layout_.Seeds[c].size()); ++i) {
            // First-round captions come from the model at each Mirror, while the later columns
            // have fixed numbers. In the semi-finals the layout has already put the labels in an
            // order that reads 1, 4, 3, 2 from the top.
            const QString text = c == 0 ? QString() : QString::number(i + 1);
            seeds_[c].push_back(Label(ArrayName(QStringLiteral("Seed%1").arg(c + 1), i), text, this,
                                      layout_.Seeds[c][i], Qt::AlignRight | Qt::AlignVCenter));
        }
    for (int b = 1; b <= t.BoutCount; ++b) {
        QLineEdit* match = Box(QStringLiteral("Match%1").arg(b), this, layout_.Matches[b - 1]);
        match->setFocusPolicy(Qt::NoFocus);
        match->setAlignment(Qt::AlignCenter);
        // An empty match text leaves no box on the sheet.
        match->setFrame(false);
        match->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        matches_.push_back(match);
    }
}

void DeSheetWindow::BuildButtons() {
    // Done and Make Final (Finish Round) wide, the other three sharing what is left.
    const QRect& b = layout_.Buttons;
    const int wide = 130;
    // Four gaps of 8 separate the five buttons. In the table of 8 that leaves 528 - 260 - 32 =
    // 236, or 78 for each narrow button, with the remainder unused at the right.
    const int narrow = (b.width() - 2 * wide - 4 * 8) / 3;
    const QFont big = PixelFont(QStringLiteral("Arial"), 16, true);
    const QString finalizeName = tableSize_ == 16 ? QStringLiteral("cmdFinish16") : QStringLiteral("cmdFinalize");
    const QString finalizeCaption = tableSize_ == 16 ? QStringLiteral("Finish Round") : QStringLiteral("Make Final");
    int x = b.left();
    // Each call takes the next slot and moves x past it, so the order of the calls below is the
    // order of the buttons from left to right.
    const auto next = [&](int width) {
        const QRect where(x, b.top(), width, b.height());
        x += width + 8;
        return where;
    };
    done_ = Button(QStringLiteral("cmdDone"), QStringLiteral("Done"), this, next(wide));
    finalize_ = Button(finalizeName, finalizeCaption, this, next(wide));
    skip_ = Button(QStringLiteral("cmdSkipBout"), QStringLiteral("Skip Bout"), this, next(narrow));
    undo_ = Button(QStringLiteral("cmdUndo"), QStringLiteral("Back"), this, next(narrow));
    fiveMins_ = Button(QStringLiteral("cmd5Mins"), QStringLiteral("5 Mins"), this, next(narrow));
    for (QPushButton* button : {done_, finalize_}) button->setFont(big);
    const QRect& h = layout_.Hints;
    Label(QStringLiteral("Label11"), QStringLiteral("To remove an on-strip competitor, "), this,
          QRect(h.left(), h.top(), h.width(), h.height() / 2));
    Label(QStringLiteral("Label2"), QStringLiteral("double-click the competitor's name..."), this,
          QRect(h.left(), h.top() + h.height() / 2, h.width(), h.height() / 2));

    connect(done_, &QPushButton::clicked, this, [this] { tableau_.Done(tableSize_); });
    // One button serves both sheets: it ends the round on the table of 16 and makes the result
    // final on the table of 8.
    connect(finalize_, &QPushButton::clicked, this, [this] {
        if (tableSize_ == 16)
            tableau_.FinishRound();
        else
            tableau_.MakeFinal();
    });
    connect(skip_, &QPushButton::clicked, this, [this] { tableau_.SkipButton(tableSize_); });
    connect(undo_, &QPushButton::clicked, this, [this] { tableau_.Back(tableSize_); });
    connect(fiveMins_, &QPushButton::clicked, this, [this] { tableau_.FiveMinutes(); });
}

// Copies the whole model into the controls, whatever changed, so callers need not say what they
// touched. The model's columns must be at least as long as the window's, since the loops run over
// the controls and index the model without a check.
void DeSheetWindow::Mirror() {
    const DeSheetModel& m = tableau_.Sheet(tableSize_);
    mirroring_ = true;
    for (int c = 0; c < static_cast<int>(names_.size()); ++c)
        for (int i = 0; i < static_cast<int>(names_[c].size()); ++i) {
            const DePlace& place = m.Names[c][i];
            QLineEdit* box = names_[c][i];
            SetText(box, place.Text);
            box->setEnabled(place.Enabled);
            PaintPlace(box, place.Colour);
        }
    for (int c = 0; c < static_cast<int>(scores_.size()); ++c)
        for (int i = 0; i < static_cast<int>(scores_[c].size()); ++i) {
            QLineEdit* box = scores_[c][i];
            // The operator's typing is the model's already, so only what the logic wrote (a refused
            // correction put back) changes the box.
            SetText(box, m.Scores[c][i].Text);
            // A locked box still shows its score but takes no typing, and without a focus policy
            // neither Tab nor a click reaches it.
            box->setReadOnly(m.Scores[c][i].Locked);
            box->setFocusPolicy(m.Scores[c][i].Locked ? Qt::NoFocus : Qt::StrongFocus);
        }
    for (int i = 0; i < static_cast<int>(seeds_[0].size()); ++i)
        static_cast<QLabel*>(seeds_[0][i])->setText(m.SeedCaptions[i]);
    for (int b = 0; b < static_cast<int>(matches_.size()); ++b) {
        SetText(matches_[b], m.Matches[b].Text);
        matches_[b]->setVisible(m.Matches[b].Visible);
    }
    // Smaller fields leave out whole columns on the table of 8. The test also guards the indexes:
    // the table of 16 has one seed column, so seeds_[1] and seeds_[2] do not exist there.
    if (tableSize_ == 8) {
        const auto show = [](const std::vector<QWidget*>& widgets, bool shown) {
            for (QWidget* w : widgets) w->setVisible(shown);
        };
        // A column's names, scores, seeds and lines are gathered in one list so that they appear
        // and vanish together.
        std::vector<QWidget*> first(names_[0].begin(), names_[0].end());
        first.insert(first.end(), scores_[0].begin(), scores_[0].end());
        first.insert(first.end(), seeds_[0].begin(), seeds_[0].end());
        first.insert(first.end(), firstRoundLines_.begin(), firstRoundLines_.end());
        show(first, m.FirstRoundShown);
        std::vector<QWidget*> semis(names_[1].begin(), names_[1].end());
        semis.insert(semis.end(), scores_[1].begin(), scores_[1].end());
        semis.insert(semis.end(), semiFinalLines_.begin(), semiFinalLines_.end());
        show(semis, m.SemiFinalsShown);
        show(seeds_[1], m.Seed2Shown);
        show(seeds_[2], m.Seed3Shown);
        SetText(boutNumber_, m.BoutNumber);
    }
    SetText(poolTab_, m.PoolTab);
    SetText(format_, m.Format);
    SetText(refName_, m.RefName);
    SetText(startTime_, m.StartTime);
    ref_->setVisible(m.RefShown);
    refName_->setVisible(m.RefNameShown);
    time_->setVisible(m.TimeShown);
    done_->setEnabled(m.DoneEnabled);
    finalize_->setEnabled(m.FinalizeEnabled);
    skip_->setEnabled(m.SkipEnabled);
    undo_->setEnabled(m.UndoEnabled);
    // Acts only when the wanted and the actual state differ, so mirroring a sheet that is already
    // up does not place it again.
    if (m.Visible && !isVisible()) placeTopMost(true);
    if (!m.Visible && isVisible()) hide();
    mirroring_ = false;
    // Comes last because a control can take the focus only once its enabled state is up to date.
    ApplyFocus();
}

// Focus requests are counted, so each one moves the focus once. With 4 applied and 5 in the model
// the focus moves; the next Mirror finds 5 and 5 and leaves it where the operator has put it.
void DeSheetWindow::ApplyFocus() {
    const DeSheetModel& m = tableau_.Sheet(tableSize_);
    if (m.FocusRequests == focusApplied_) return;
    // Marked as applied before the target is looked up, so a request for a disabled control is
    // dropped and does not take effect later by surprise.
    focusApplied_ = m.FocusRequests;
    QWidget* target = nullptr;
    switch (m.Focus) {
    case DeControl::Done: target = done_; break;
    case DeControl::Finalize: target = finalize_; break;
    case DeControl::Score:
        // The box is checked against the controls that exist, and a place outside them moves
        // nothing.
        if (m.FocusBox.Column >= 0 && m.FocusBox.Column < static_cast<int>(scores_.size()) && m.FocusBox.Index >= 0 &&
            m.FocusBox.Index < static_cast<int>(scores_[m.FocusBox.Column].size()))
            target = scores_[m.FocusBox.Column][m.FocusBox.Index];
        break;
    case DeControl::None: break;
    }
    if (target && target->isEnabled()) giveFocus(target);
}

// Finds the place a name box stands for. Any other object gives a default PlaceRef, which callers
// must test with Valid().
PlaceRef DeSheetWindow::PlaceOf(const QObject* object) const {
    for (int c = 0; c < static_cast<int>(names_.size()); ++c)
        for (int i = 0; i < static_cast<int>(names_[c].size()); ++i)
            if (names_[c][i] == object) return {c, i};
    return {};
}

PlaceRef DeSheetWindow::ScoreOf(const QObject* object) const {
    for (int c = 0; c < static_cast<int>(scores_.size()); ++c)
        for (int i = 0; i < static_cast<int>(scores_[c].size()); ++i)
            if (scores_[c][i] == object) return {c, i};
    return {};
}

// Watches the name and score boxes. A double-click on a name is used up here; focus changes are
// only observed and still reach the base class.
bool DeSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (const PlaceRef place = PlaceOf(watched); place.Valid()) {
            tableau_.Withdraw(tableSize_, place);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Only a move inside the sheet checks the box left; another window taking the keys (the
        // message naming a refused score) does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The check waits for the next turn of the event loop, when the focus has finished moving,
        // so that LeaveScore can move it again without being overridden. The timer is tied to this
        // window and does not fire once the window is gone.
        const PlaceRef box = ScoreOf(watched);
        if (box.Valid() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !BoardFocus().Flags.MessageOpen)
            QTimer::singleShot(0, this, [this, box] { tableau_.LeaveScore(tableSize_, box); });
        break;
    }
    default: break;
    }
    return KaqDialog::eventFilter(watched, event);
}

// Looks at keys ahead of the normal handling; true means the key has been dealt with. Escape goes
// to the tableau, so the sheet does not close by itself.
bool DeSheetWindow::keyPreview(QKeyEvent* event) {
    // Make Final answers a click only.
    if (tableSize_ == 8 && focusWidget() == finalize_) return true;
    if (event->key() == Qt::Key_Escape) {
        tableau_.Escape(tableSize_);
        return true;
    }
    // Letters reach the boxes in upper case.
    const QString text = event->text();
    // Only a single lower-case character is replaced; digits, capitals and keys without text go on
    // to the base class. The same happens when the focused box is read-only or is not a text box.
    if (text.size() == 1 && text[0].isLower()) {
        if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && !box->isReadOnly()) {
            box->insert(text.toUpper());
            // The model is given the whole text of the box after the insertion, not just the new
            // letter.
            if (const PlaceRef score = ScoreOf(box); score.Valid()) tableau_.EditScore(tableSize_, score, box->text());
            return true;
        }
    }
    return KaqDialog::keyPreview(event);
}

// The release has to be held back as well as the press, because a push button clicks when the
// space bar is let go.
bool DeSheetWindow::keyReleasePreview(QKeyEvent* event) {
    return (tableSize_ == 8 && focusWidget() == finalize_) || KaqDialog::keyReleasePreview(event);
}

// Closing the window by its frame counts as pressing Done, so the tableau decides what follows.
void DeSheetWindow::frameClosed() {
    tableau_.Done(tableSize_);
}

}  // namespace kaq::elimination
