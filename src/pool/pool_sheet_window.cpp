/*
 * Builds every control of the pool score sheet in code from a SheetLayout and keeps it in step
 * with a PoolSheet. Input goes one way: signals, double-clicks, keys and focus changes call the
 * sheet's methods, which work on its model. Display goes the other way: Mirror copies the whole
 * model into the controls, then ApplyFocus carries out focus and pointer requests not yet served.
 * While Mirror runs, mirroring_ stops the controls' change signals from returning to the sheet as
 * if the operator had acted. The constructor's order matters: controls are built, then placed by
 * object name, then captioned to their final width, and only then is the window attached to the
 * sheet.
 */
#include "pool/pool_sheet_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "core/kaq_state.h"
#include "platform/window_place.h"
#include "sheets/sheet_controls.h"

namespace kaq::pool {
namespace {

using sheets::Box;
using sheets::Button;
using sheets::Label;
using sheets::SetText;

const QColor kGrey = FromWindowsColour(0xC0C0C0);
const QColor kGreen = FromWindowsColour(0x008000);
// Windows colours hold red in the lowest byte, so 205 is 0x0000CD: red 205, no green, no blue.
const QColor kRed = FromWindowsColour(205);

// The parent owns the frame and deletes it. The object name matters because PlaceControls finds
// controls by it.
QFrame* Frame(const QString& name, QWidget* parent, const QRect& where, QFrame::Shape shape = QFrame::Box) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(shape);
    frame->setGeometry(where);
    return frame;
}

// A ground and its text colour on every state of the box, so a disabled (greyed-out) cell
// keeps the grey of a fencer taken out.
void Paint(QWidget* w, const QColor& ground, const QColor& text) {
    QPalette palette = w->palette();
    // Qt keeps separate colours for the active, inactive and disabled states. Edit boxes draw with
    // Base and Text, labels with Window and WindowText, so setting all four lets one function
    // serve both.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, ground);
        palette.setColor(group, QPalette::Window, ground);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    w->setPalette(palette);
    // A label draws no ground of its own; without this the grey of a removed fencer would not show
    // behind his number.
    w->setAutoFillBackground(true);
}

void PaintShade(QWidget* w, Shade shade) {
    // The normal ground comes from the application's palette, because the box's own palette may
    // already hold an earlier shade.
    const QPalette standard = QApplication::palette();
    switch (shade) {
    case Shade::Window: Paint(w, standard.color(QPalette::Base), Qt::black); break;
    // Text and ground are both black here, so anything in a diagonal cell stays invisible.
    case Shade::Diagonal: Paint(w, Qt::black, Qt::black); break;
    case Shade::Removed: Paint(w, kGrey, Qt::black); break;
    case Shade::PreviousRight: Paint(w, kGreen, Qt::white); break;
    case Shade::PreviousLeft: Paint(w, kRed, Qt::white); break;
    }
}

// A caption too wide for its button goes on as many lines as it needs, word by word, as the
// narrow buttons of the compact sheets want. It must fit in bold, as the button with the focus
// is drawn.
void SetCaption(QPushButton* button, const QString& caption) {
    QFont bold = button->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Eight pixels are kept off the width, so a button 100 wide has room for 92. If "Skip This"
    // measures 70 and "Skip This Bout" 105, the caption becomes "Skip This" over "Bout". The
    // button must have its final font and width before this runs.
    const int room = button->width() - 8;
    QString text = caption;
    if (metrics.horizontalAdvance(caption) > room) {
        QStringList lines;
        QString line;
        for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The test for an empty line keeps a first word that is too wide from putting a blank
            // line above itself; such a word stands alone and is not split.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop stores a line only when the next word overflows it, so the last one is still
        // pending here.
        lines << line;
        text = lines.join(QLatin1Char('\n'));
    }
    // Mirror comes through here on every pass; an unchanged caption is not set again.
    if (button->text() != text) button->setText(text);
}

// Gives names such as "bout3(4)": the number after "bout" is the row counted from 1, the index in
// brackets counts from 0, so this is row 3, column 5.
QString ArrayName(const QString& array, int index) {
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

}  // namespace

PoolSheetWindow::PoolSheetWindow(PoolSheet& sheet, const SheetLayout& layout, QWidget* parent)
    : KaqDialog(layout.ObjectName, parent), sheet_(sheet), layout_(layout) {
    setWindowTitle(QStringLiteral("Pool Score Sheet"));
    setFont(PixelFont(QStringLiteral("Arial"), layout.FontPx));
    setFixedSize(layout.Client);

    const QSize gridSize = layout.GridFrameSize();
    if (layout.Scrolling) {
        // The viewport clips the grid block; the two bars beside it move the block inside.
        picture_ = new QFrame(this);
        picture_->setObjectName(QStringLiteral("Picture1"));
        picture_->setGeometry(layout.Viewport);
        grid_ = Frame(QStringLiteral("Frame1"), picture_, QRect(QPoint(), gridSize));
        vBar_ = new QScrollBar(Qt::Vertical, this);
        vBar_->setObjectName(QStringLiteral("VScroll1"));
        vBar_->setGeometry(layout.VBar);
        // The range is what the viewport cannot show: a grid 600 high in a viewport of 400 gives 0
        // to 200, and a grid that fits gives 0 to 0. The bar's value is therefore the number of
        // pixels the grid is shifted up.
        vBar_->setRange(0, std::max(0, gridSize.height() - layout.Viewport.height()));
        vBar_->setPageStep(layout.Viewport.height());
        hBar_ = new QScrollBar(Qt::Horizontal, this);
        hBar_->setObjectName(QStringLiteral("HScroll1"));
        hBar_->setGeometry(layout.HBar);
        hBar_->setRange(0, std::max(0, gridSize.width() - layout.Viewport.width()));
        hBar_->setPageStep(layout.Viewport.width());
        for (QScrollBar* bar : {vBar_, hBar_}) {
            bar->setSingleStep(layout.ScrollStep);
            bar->setFocusPolicy(Qt::NoFocus);
            // Moving the grid hands the keys back to Done, as the scroll bars never keep them;
            // a cell brought into view for the focus keeps it.
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                grid_->move(-hBar_->value(), -vBar_->value());
                if (!revealing_ && done_->isEnabled()) done_->setFocus(Qt::OtherFocusReason);
            });
        }
    } else {
        // Without scrolling the grid sits directly on the window and picture_ is not created,
        // which is how Reveal knows there is nothing to scroll.
        grid_ = Frame(QStringLiteral("Frame1"), this, QRect(layout.Grid, gridSize));
    }
    BuildGrid(grid_);
    BuildLists();
    BuildPanel();
    BuildButtons();
    // Runs after all four build steps, since it looks the controls up by name, and before the
    // captions, which are wrapped to the buttons' final widths.
    PlaceControls();
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // The font is changed before SetCaption measures the text. Done and Make Final keep their
        // large font, and a size of 0 leaves the other buttons as built.
        if (layout.SmallButtonFontPx > 0 && button != done_ && button != finalize_)
            button->setFont(PixelFont(QStringLiteral("Arial"), layout.SmallButtonFontPx));
        SetCaption(button, button->text());
    }
    setDefaultButton(done_);
    // Attached last: Mirror uses the controls without null checks, so all of them must exist
    // before the sheet can call it.
    sheet_.AttachWindow(this);
}

PoolSheetWindow::~PoolSheetWindow() {
    // The sheet holds a plain pointer to this window and would be left with a dangling one. This
    // call also means the sheet has to outlive the window.
    sheet_.AttachWindow(nullptr);
}

void PoolSheetWindow::BuildGrid(QWidget* frame) {
    const SheetLayout& l = layout_;
    const int nameX = l.NameX;
    const int cellX = l.CellX;
    const QFont cellFont = PixelFont(QStringLiteral("Arial"), l.CellFontPx, true);

    // The column numbers, eight to a label.
    for (int block = 0; block * 8 < l.Rows; ++block) {
        auto* numbers = new QWidget(frame);
        numbers->setObjectName(block == 0 ? QStringLiteral("Label7") : QStringLiteral("Label12"));
        // A layout of 16 rows makes two blocks, the second starting eight cell widths to the right
        // with the numbers 9 to 16. The smaller of 8 and the rows left keeps a last, shorter block
        // from running past the grid.
        numbers->setGeometry(cellX + block * 8 * l.CellWidth, l.HeaderTop,
                             std::min(8, l.Rows - block * 8) * l.CellWidth, l.HeaderHeight);
        auto* row = new QHBoxLayout(numbers);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (int n = block * 8 + 1; n <= std::min(l.Rows, block * 8 + 8); ++n) {
            auto* number = new QLabel(QString::number(n), numbers);
            number->setAlignment(Qt::AlignCenter);
            row->addWidget(number);
        }
    }
    const char* titles[] = {"V", "TS", "TR", "Ind", "Pl"};
    for (int k = 0; k < 5; ++k)
        Label(QStringLiteral("Label%1").arg(k + 1), QLatin1String(titles[k]), frame,
              QRect(l.ResultX[k], l.HeaderTop, l.ResultWidth[k], l.HeaderHeight), Qt::AlignCenter);

    // Indexed from 0 by row, then column. The sheet's methods count cells from 1, so each call to
    // them adds 1 and CellOf does the same on the way back.
    cells_.assign(l.Rows, std::vector<QLineEdit*>(l.Rows, nullptr));
    for (int i = 0; i < l.Rows; ++i) {
        const int y = l.RowTop + i * l.RowHeight;
        // One pixel less than the row pitch leaves a gap between rows; the cells do the same
        // across with their width.
        const int h = l.RowHeight - 1;
        QLabel* number = Label(ArrayName(QStringLiteral("PoolNum"), i), QString::number(i + 1), frame,
                               QRect(l.NumberX, y, l.NumberWidth, h), Qt::AlignCenter);
        number->setAutoFillBackground(true);
        numbers_.push_back(number);
        names_.push_back(Box(ArrayName(QStringLiteral("FName"), i), frame, QRect(nameX, y, l.NameWidth, h)));
        for (int c = 0; c < l.Rows; ++c) {
            QLineEdit* cell = Box(ArrayName(QStringLiteral("bout%1").arg(i + 1), c), frame,
                                  QRect(cellX + c * l.CellWidth, y, l.CellWidth - 1, h));
            cell->setAlignment(Qt::AlignCenter);
            cell->setFont(cellFont);
            // The limit also cuts text set by Mirror, so a cell cannot show more than three
            // characters.
            cell->setMaxLength(3);
            cell->setTextMargins(0, 0, 0, 0);
            PaintShade(cell, Shade::Window);
            // textEdited comes from typing and not from setText, so scores written by Mirror do
            // not start a recount.
            connect(cell, &QLineEdit::textEdited, this, [this, i, c](const QString& text) {
                if (!mirroring_) sheet_.EditCell(i + 1, c + 1, text);
            });
            cells_[i][c] = cell;
        }
        QLineEdit* vs = Box(ArrayName(QStringLiteral("Vs"), i), frame, QRect(l.ResultX[0], y, l.ResultWidth[0] - 1, h));
        vs->setAlignment(Qt::AlignCenter);
        vs->setFocusPolicy(Qt::NoFocus);
        Paint(vs, QApplication::palette().color(QPalette::Button), Qt::black);
        vs_.push_back(vs);
        std::vector<QLabel*>* columns[] = {&ts_, &tr_, &ind_, &pl_};
        const char* names[] = {"TS", "TR", "Ind", "Pl"};
        // ResultX[0] belongs to the V box made above, so the four labels take the places from k +
        // 1 on.
        for (int k = 0; k < 4; ++k)
            columns[k]->push_back(Label(ArrayName(QLatin1String(names[k]), i), QString(), frame,
                                        QRect(l.ResultX[k + 1], y, l.ResultWidth[k + 1], h), Qt::AlignCenter));
    }
}

void PoolSheetWindow::BuildLists() {
    const QRect& b = layout_.Lists;
    Frame(QStringLiteral("Shape1"), this, b.adjusted(-4, -4, 4, 4));
    listCaption_ = Label(QStringLiteral("lblBoutsToGo"), QStringLiteral("Bouts to Go"), this,
                         QRect(b.left(), b.top(), b.width(), 20), Qt::AlignCenter);
    listCaption_->setWordWrap(true);
    // Takes off the caption (20), the "Remaining" line (24), two buttons of 34 with their gaps,
    // and 2 spare. In an area 400 high the list gets 286, from 22 to 308; the buttons then lie at
    // 335 to 365 and 369 to 399. A change to one of these heights has to be carried into the
    // others.
    const int listHeight = b.height() - 20 - 24 - 2 * 34 - 2;
    const QRect listPlace(b.left(), b.top() + 22, b.width(), listHeight);
    // Both lists take the same place; Mirror shows the skipped list on top of the other when the
    // model puts it in front.
    for (QListWidget** list : {&toGo_, &skipped_}) {
        *list = new QListWidget(this);
        (*list)->setGeometry(listPlace);
        (*list)->setFont(PixelFont(QStringLiteral("Arial"), layout_.FontPx + 2, true));
        const bool skippedList = *list == skipped_;
        (*list)->setObjectName(skippedList ? QStringLiteral("lstSkipped") : QStringLiteral("lstBoutList"));
        // This signal also comes when code refills a list or sets its row, so without the
        // mirroring_ test a refresh would choose a bout. Row -1 means that no entry is current and
        // is ignored.
        connect(*list, &QListWidget::currentRowChanged, this, [this, skippedList](int row) {
            if (!mirroring_ && row >= 0) sheet_.ChooseBout(skippedList, row);
        });
    }
    skipped_->hide();
    const int y = listPlace.bottom() + 4;
    Label(QStringLiteral("Label9"), QStringLiteral("Remaining:"), this, QRect(b.left(), y, 90, 20));
    numBouts_ = Label(QStringLiteral("lblNumBouts"), QStringLiteral("1"), this, QRect(b.left() + 92, y, 60, 20));
    skipBout_ = Button(QStringLiteral("cmdSkipBout"), QStringLiteral("Skip This Bout"), this,
                       QRect(b.left(), y + 24, b.width(), 30));
    skippedButton_ = Button(QStringLiteral("cmdSkipped"), QStringLiteral("Show Skipped"), this,
                            QRect(b.left(), y + 58, b.width(), 30));
    connect(skipBout_, &QPushButton::clicked, this, [this] { sheet_.SkipThisBout(); });
    connect(skippedButton_, &QPushButton::clicked, this, [this] { sheet_.ToggleSkipped(); });
}

void PoolSheetWindow::BuildPanel() {
    QFrame* panel = Frame(QStringLiteral("Frame2"), this, layout_.Panel);
    const int w = layout_.Panel.width();
    Label(QStringLiteral("Label6"), QStringLiteral("Strip"), panel, QRect(8, 8, 44, 22));
    stripNum_ = Label(QStringLiteral("lblStripNum"), QStringLiteral("#1"), panel, QRect(54, 8, 110, 22));
    stripNum_->setFont(PixelFont(QStringLiteral("Arial"), layout_.FontPx + 2, true));
    Label(QStringLiteral("Label8"), QStringLiteral("Bout Number"), panel, QRect(w - 170, 8, 96, 22));
    boutNumber_ = Label(QStringLiteral("lblBoutNumber"), QStringLiteral("1"), panel, QRect(w - 72, 8, 60, 22));
    boutNumber_->setFont(PixelFont(QStringLiteral("Arial"), layout_.FontPx + 2, true));

    // Takes off the left margin (8), the captions (112), the gap between the boxes (8) and the
    // right margin (8). A panel 400 wide gives boxes of 132, at 120 and 260, ending at 392.
    const int boxWidth = (w - 8 - 112 - 8 - 8) / 2;
    const char* titles[] = {"lblOn", "lblNext", "lblHole"};
    const char* boxes[] = {"NowRt", "NowLt", "NextRt", "NextLt", "HoleRt", "HoleLt"};
    QLabel** captions[] = {&on_, &next_, &hole_};
    for (int k = 0; k < 3; ++k) {
        const int y = 40 + k * 30;
        *captions[k] = Label(QLatin1String(titles[k]), QString(), panel, QRect(8, y, 110, 24));
        for (int side = 0; side < 2; ++side) {
            QLineEdit* box =
                Box(QLatin1String(boxes[2 * k + side]), panel, QRect(120 + side * (boxWidth + 8), y, boxWidth, 24));
            box->setFocusPolicy(Qt::NoFocus);
            // Slots run right, left for each of the three bouts, so k = 1 with side = 1 is slot 3,
            // NextLt. Mirror lists its texts in this same order.
            panel_[2 * k + side] = box;
        }
    }
    Frame(QStringLiteral("Line1"), panel, QRect(8, 134, w - 16, 2), QFrame::HLine);
    Label(QStringLiteral("lblPrevBout"), QStringLiteral("Previous Bout:"), panel, QRect(8, 144, 110, 24));
    prevBout_ = Box(QStringLiteral("txtPrevBout"), panel, QRect(120, 144, 110, 24));
    Label(QStringLiteral("lblPrevScore"), QStringLiteral("Score:"), panel, QRect(250, 144, 50, 24));
    prevScore_ = Box(QStringLiteral("txtPrevScore"), panel, QRect(302, 144, 80, 24));
    for (QLineEdit* box : {prevBout_, prevScore_}) box->setFocusPolicy(Qt::NoFocus);
    Frame(QStringLiteral("Line2"), panel, QRect(8, 178, w - 16, 2), QFrame::HLine);
    ref_ = Label(QStringLiteral("lblRef"), QStringLiteral("Referee:"), panel, QRect(8, 188, 110, 22));
    refName_ = Label(QStringLiteral("lblRefName"), QString(), panel, QRect(120, 188, w - 128, 22));
    time_ = Label(QStringLiteral("lblTime"), QStringLiteral("Start Time:"), panel, QRect(8, 212, 110, 22));
    startTime_ = Label(QStringLiteral("lblStartTime"), QString(), panel, QRect(120, 212, w - 128, 22));
    pool_ = Label(QStringLiteral("lblPool"), QStringLiteral("Pool:"), panel, QRect(8, 236, 110, 22));
    poolTab_ = Label(QStringLiteral("lblPoolTab"), QString(), panel, QRect(120, 236, w - 128, 22));
    // Two titles the sheet keeps out of sight.
    Label(QStringLiteral("Label18"), QStringLiteral("Time:"), panel, QRect(w - 68, 8, 60, 22))->hide();
    Label(QStringLiteral("Label16"), QStringLiteral("Pool/Tableau:"), panel, QRect(w - 98, 32, 90, 22))->hide();
    Label(QStringLiteral("Label11"), QStringLiteral("To remove a competitor, double-click his name..."), panel,
          QRect(8, 268, w - 16, 24));
}

void PoolSheetWindow::BuildButtons() {
    const QRect& b = layout_.Buttons;
    Frame(QStringLiteral("Shape2"), this, b);
    // Two equal columns with margins and a gap of 10: an area 330 wide gives buttons of 150, at 10
    // and 170 from its left edge.
    const int w = (b.width() - 3 * 10) / 2;
    const QFont big = PixelFont(QStringLiteral("Arial"), layout_.ButtonFontPx, true);
    done_ = Button(QStringLiteral("cmdDone"), QStringLiteral("Done"), this, QRect(b.left() + 10, b.top() + 12, w, 48));
    finalize_ = Button(QStringLiteral("cmdFinalize"), QStringLiteral("Make Final"), this,
                       QRect(b.left() + 20 + w, b.top() + 12, w, 48));
    undo_ = Button(QStringLiteral("cmdUndo"), QStringLiteral("Back"), this, QRect(b.left() + 10, b.top() + 70, w, 40));
    fiveMins_ = Button(QStringLiteral("cmd5Mins"), QStringLiteral("5 Mins"), this,
                       QRect(b.left() + 20 + w, b.top() + 70, w, 40));
    for (QPushButton* button : {done_, finalize_}) button->setFont(big);
    poolToDE_ = new QCheckBox(QStringLiteral("Seed Direct Elimination From Single Pool Results"), this);
    poolToDE_->setObjectName(QStringLiteral("chkPoolToDE"));
    poolToDE_->setGeometry(b.left() + 10, b.top() + 126, b.width() - 20, 24);
    connect(done_, &QPushButton::clicked, this, [this] { sheet_.Done(); });
    connect(finalize_, &QPushButton::clicked, this, [this] { sheet_.MakeFinal(QDateTime::currentDateTime()); });
    connect(undo_, &QPushButton::clicked, this, [this] { sheet_.Back(); });
    connect(fiveMins_, &QPushButton::clicked, this, [this] { sheet_.FiveMinutes(); });
    // toggled also fires when Mirror sets the box, hence the test. The click writes straight into
    // the model and needs no refresh, as the box already shows its new state.
    connect(poolToDE_, &QCheckBox::toggled, this, [this](bool on) {
        if (!mirroring_) sheet_.Model().PoolToDEChecked = on;
    });
}

void PoolSheetWindow::MirrorGrid() {
    const PoolSheetModel& m = sheet_.Model();
    for (int r = 0; r < layout_.Rows; ++r) {
        const SheetRow& row = m.Rows[r];
        for (int c = 0; c < layout_.Rows; ++c) {
            const ScoreCell& cell = m.Cells[r][c];
            QLineEdit* box = cells_[r][c];
            SetText(box, cell.Text);
            box->setReadOnly(cell.Locked);
            box->setEnabled(cell.Enabled);
            // The shade last painted is kept on the box as a property, so a refresh of up to 256
            // cells changes palettes only where the shade differs. A box without the property is
            // painted once whatever its shade. Code that paints a cell elsewhere must keep the
            // property in step.
            const auto applied = box->property("shade");
            if (!applied.isValid() || applied.toInt() != static_cast<int>(cell.Ground)) {
                PaintShade(box, cell.Ground);
                box->setProperty("shade", static_cast<int>(cell.Ground));
            }
        }
        SetText(names_[r], row.Name);
        for (QWidget* w : {static_cast<QWidget*>(numbers_[r]), static_cast<QWidget*>(names_[r])}) {
            const bool grey = w->property("removed").toBool();
            // An unset property reads as false, just like a fencer still in the pool; the isValid
            // test makes sure the first pass paints the row anyway.
            if (grey == row.Removed && w->property("removed").isValid()) continue;
            // A fencer put back gets the normal ground again: Base for the name, which is an edit
            // box, and Window for the number, which is a label.
            Paint(
                w,
                row.Removed ? kGrey : QApplication::palette().color(w == names_[r] ? QPalette::Base : QPalette::Window),
                Qt::black);
            w->setProperty("removed", row.Removed);
        }
        SetText(vs_[r], row.Vs);
        vs_[r]->setEnabled(row.VsEnabled);
        SetText(ts_[r], row.TS);
        SetText(tr_[r], row.TR);
        SetText(ind_[r], row.Ind);
        SetText(pl_[r], row.Pl);
    }
}

void PoolSheetWindow::MirrorList(QListWidget* list, const BoutList& model) {
    // Comparing the counts first keeps the loop inside both lists: with 5 items shown and 4 in the
    // model, same is false at once and no text is read.
    bool same = list->count() == model.Count();
    for (int i = 0; same && i < model.Count(); ++i) same = list->item(i)->text() == model.Entries[i];
    // Refilling only on a difference keeps the scroll position and the current row through
    // refreshes that change nothing in the list.
    if (!same) {
        list->clear();
        for (const QString& entry : model.Entries) list->addItem(entry);
    }
    // Must run while mirroring_ is set, since a change of row raises currentRowChanged. A Selected
    // of -1 leaves no entry current.
    if (list->currentRow() != model.Selected) list->setCurrentRow(model.Selected);
    list->setEnabled(model.Enabled);
}

void PoolSheetWindow::Mirror() {
    const PoolSheetModel& m = sheet_.Model();
    // Covers every setter below that raises a signal, above all the list rows and the check box. A
    // control added to this method needs the same test in its handler if code can trigger its
    // signal.
    mirroring_ = true;
    MirrorGrid();
    MirrorList(toGo_, m.ToGo);
    MirrorList(skipped_, m.Skipped);
    skipped_->setVisible(m.SkippedInFront);
    if (m.SkippedInFront) skipped_->raise();
    SetText(listCaption_, m.ListCaption);
    SetCaption(skippedButton_, m.SkippedCaption);
    skippedButton_->setEnabled(m.SkippedEnabled);
    skipBout_->setEnabled(m.SkipBoutEnabled);
    done_->setEnabled(m.DoneEnabled);
    finalize_->setEnabled(m.FinalizeEnabled);
    undo_->setEnabled(m.UndoEnabled);
    SetText(on_, m.OnCaption);
    SetText(next_, m.NextCaption);
    SetText(hole_, m.HoleCaption);
    const QString* texts[] = {&m.NowRt, &m.NowLt, &m.NextRt, &m.NextLt, &m.HoleRt, &m.HoleLt};
    for (int k = 0; k < 6; ++k) SetText(panel_[k], *texts[k]);
    SetText(boutNumber_, m.BoutNumber);
    SetText(numBouts_, m.NumBouts);
    SetText(prevBout_, m.PrevBout);
    SetText(prevScore_, m.PrevScore);
    SetText(stripNum_, m.StripNum);
    SetText(refName_, m.RefName);
    SetText(startTime_, m.StartTime);
    SetText(poolTab_, m.PoolTab);
    ref_->setVisible(m.RefShown);
    time_->setVisible(m.TimeShown);
    pool_->setVisible(m.PoolShown);
    poolToDE_->setChecked(m.PoolToDEChecked);
    poolToDE_->setVisible(m.PoolToDEVisible);
    // Acts only when the model and the window disagree, so a refresh does not place a sheet again
    // that is already up.
    if (m.Visible && !isVisible()) placeTopMost(true);
    if (!m.Visible && isVisible()) hide();
    mirroring_ = false;
    // Comes last because it needs the finished state: a disabled target gets no focus, and the
    // pointer moves only when the window is visible.
    ApplyFocus();
}

void PoolSheetWindow::ApplyFocus() {
    const PoolSheetModel& m = sheet_.Model();
    // FocusRequests is compared with the value last served, so one request moves the focus once,
    // however many refreshes follow. Otherwise each refresh would pull the operator out of the
    // cell he is typing in.
    if (m.FocusRequests != focusApplied_) {
        // Marked as served before the target is checked: a request for a disabled control or a
        // cell outside the layout is dropped, not tried again later.
        focusApplied_ = m.FocusRequests;
        QWidget* target = nullptr;
        switch (m.Focus) {
        case SheetControl::Done: target = done_; break;
        case SheetControl::Finalize: target = finalize_; break;
        case SheetControl::Cell:
            if (m.FocusRow >= 1 && m.FocusRow <= layout_.Rows && m.FocusColumn >= 1 && m.FocusColumn <= layout_.Rows)
                target = CellAt(m.FocusRow, m.FocusColumn);
            break;
        case SheetControl::None: break;
        }
        if (target && target->isEnabled()) {
            // Scrolling comes first, while revealing_ keeps the scroll bars from handing the focus
            // to Done.
            if (m.Focus == SheetControl::Cell) Reveal(target);
            target->setFocus(Qt::OtherFocusReason);
        }
    }
    // Unlike a focus request, this one stays pending while the window is hidden and is served by
    // the first refresh that finds it visible.
    if (m.PointerRequests != pointerApplied_ && isVisible()) {
        pointerApplied_ = m.PointerRequests;
        platform::PointerOnto(done_);
    }
}

void PoolSheetWindow::PlaceControls() {
    // A twip is 1/1440 inch, which makes 15 to a pixel at 96 dots per inch. The division drops the
    // remainder: 1200 and 1210 twips both give 80 pixels.
    constexpr int kTwips = 15;
    for (const ControlPlace& place : layout_.Places) {
        auto* w = findChild<QWidget*>(QLatin1String(place.Name));
        // A place whose control was not built, such as a scroll bar in a layout without scrolling,
        // is passed over.
        if (!w) continue;
        if (place.Parent) {
            QWidget* parent = QLatin1String(place.Parent) == QLatin1String(".")
                                  ? this
                                  : findChild<QWidget*>(QLatin1String(place.Parent));
            if (parent && parent != w->parentWidget()) {
                // setParent hides a widget, so its state is noted and put back. isHidden is asked
                // because isVisible is false for every control until the window itself is shown,
                // while the titles hidden on purpose must stay hidden.
                const bool shown = !w->isHidden();
                w->setParent(parent);
                w->setVisible(shown);
            }
        }
        const QRect& t = place.Twips;
        const QRect inWindow(t.x() / kTwips, t.y() / kTwips, t.width() / kTwips, t.height() / kTwips);
        QWidget* parent = w->parentWidget();
        // Places are given relative to the window and converted to the parent: a control at (200,
        // 100) in a frame at (150, 60) goes to (50, 40). The parent must already be in its final
        // place, so a frame has to come before its contents in Places.
        w->setGeometry(
            QRect(parent == this ? inWindow.topLeft() : parent->mapFrom(this, inWindow.topLeft()), inWindow.size()));
        // Each control goes above its siblings, so later entries lie over earlier ones.
        w->raise();
    }
}

void PoolSheetWindow::Reveal(QWidget* cell) {
    if (!picture_) return;
    // Measured within the grid, so the result does not depend on how far the grid is scrolled and
    // compares directly with the bar values.
    const QRect r(cell->mapTo(grid_, QPoint()), cell->size());
    const QSize view = picture_->size();
    // Moves a bar no further than needed. With a span of 400 and the bar at 0, a cell from 420 to
    // 450 sets it to 50; with the bar at 150, a cell starting at 100 sets it to 100. A cell
    // already in view changes nothing.
    const auto into = [](QScrollBar* bar, int start, int length, int span) {
        int value = bar->value();
        if (start < value) value = start;
        if (start + length > value + span) value = start + length - span;
        bar->setValue(value);
    };
    // setValue runs the valueChanged handler before it returns, so the flag is still set when the
    // handler tests it.
    revealing_ = true;
    into(hBar_, r.left(), r.width(), view.width());
    into(vBar_, r.top(), r.height(), view.height());
    revealing_ = false;
}

// Row and column count from 1, as LeaveCell expects them, which leaves (0, 0) free to mean that
// the object is not a cell.
std::pair<int, int> PoolSheetWindow::CellOf(const QObject* object) const {
    for (int r = 0; r < layout_.Rows; ++r)
        for (int c = 0; c < layout_.Rows; ++c)
            if (cells_[r][c] == object) return {r + 1, c + 1};
    return {0, 0};
}

// Counts from 0, unlike CellOf, because Withdraw takes the row that way; -1 means neither a name
// nor a number.
int PoolSheetWindow::RowOf(const QObject* object) const {
    for (int i = 0; i < layout_.Rows; ++i)
        if (names_[i] == object || numbers_[i] == object) return i;
    return -1;
}

bool PoolSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (const int row = RowOf(watched); row >= 0) {
            sheet_.Withdraw(row);
            // The event ends here, so the name box does not also select the word under the
            // pointer.
            return true;
        }
        break;
    // The focus moves on only after the current event, so the click that brought it here still
    // selects its entry.
    case QEvent::FocusIn:
        // The lists never keep the keys: a click selects, then Done has the focus again.
        if (watched == toGo_ || watched == skipped_) QTimer::singleShot(0, done_, [this] { done_->setFocus(); });
        break;
    case QEvent::FocusOut: {
        // Only a move inside the sheet checks the cell left; another window taking the keys
        // (the message that names a refused score) does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const auto [row, column] = CellOf(watched);
        // The check waits until Qt has finished moving the focus; only then can the sheet send it
        // back to a refused cell. Row and column are copied into the call because it runs after
        // this function has returned.
        if (row > 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !BoardFocus().Flags.MessageOpen)
            QTimer::singleShot(0, this, [this, r = row, c = column] { sheet_.LeaveCell(r, c); });
        break;
    }
    default: break;
    }
    return KaqDialog::eventFilter(watched, event);
}

bool PoolSheetWindow::keyPreview(QKeyEvent* event) {
    // Make Final answers a click only.
    if (focusWidget() == finalize_) return true;
    // Tested after Make Final, so Esc does not reach the sheet while that button has the focus.
    if (event->key() == Qt::Key_Escape) {
        sheet_.Escape();
        return true;
    }
    return KaqDialog::keyPreview(event);
}

// Qt buttons click when the space bar is released, so holding back the key press alone would not
// be enough for Make Final.
bool PoolSheetWindow::keyReleasePreview(QKeyEvent* event) {
    return focusWidget() == finalize_ || KaqDialog::keyReleasePreview(event);
}

// Takes the same path as a click on Done. Nothing is hidden here; the window follows the model's
// Visible at the next Mirror.
void PoolSheetWindow::frameClosed() {
    sheet_.Done();
}

}  // namespace kaq::pool
