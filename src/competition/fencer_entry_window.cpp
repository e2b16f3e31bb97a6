/*
 * Builds the competitor entry dialog and keeps it showing what the model behind Entry() holds.
 * Operator actions travel from widget signals, key presses and the event filter into the model;
 * its Changed signal comes back to Refresh, which writes the controls anew. Refresh blocks signals
 * where its own writing could be taken for the operator's doing. The single window is created by
 * EntryWindow, which loads the look-up lists first because the constructor ends with a Refresh
 * that reads them. Open then brings the window up and runs the model's activation.
 */
#include "competition/fencer_entry_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <memory>

#include "competition/competition_state.h"
#include "competition/fencer_entry.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "core/data_folder.h"

namespace kaq::competition {
namespace {

const QStringList kInstructions = {"For Pools and ",
                                   "DEs up to 16",
                                   "fencers can be ",
                                   "entered.",
                                   "",
                                   "For Teams, 3 or ",
                                   "4 fencers can be ",
                                   "entered for each ",
                                   "team. Fencers 7 ",
                                   "and 8 will be the ",
                                   "alternates.",
                                   "",
                                   "Use the -Add-",
                                   "button and the ",
                                   "drop-down lists, ",
                                   "or type in each ",
                                   "entry directly."};

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(30);
    return button;
}

QComboBox* LookupCombo(QWidget* parent, const char* name, int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // Has to come before the completer settings: a combo box gets its line edit and completer when
    // it becomes editable, and completer() is null until then.
    box->setEditable(true);
    // Typed texts never become items: item k must stay row k of its look-up table.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(width);
    box->setMaxVisibleItems(15);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

// Three cases, judged by length and last text. A list of equal length with the same last item is
// left alone. A longer one that still has the box's last item at its old place gets just the new
// tail: with 3 items shown and 5 wanted, the last 2 are added. Anything else is refilled.
void SetItems(QComboBox* box, const QStringList& items) {
    if (box->count() == items.size() && (items.isEmpty() || box->itemText(box->count() - 1) == items.last())) return;
    if (box->count() < items.size() &&
        (box->count() == 0 || box->itemText(box->count() - 1) == items[box->count() - 1])) {
        box->addItems(items.mid(box->count()));
        return;
    }
    // Clearing also drops the chosen index and the edit text, and filling an empty box selects its
    // first item, so ShowBox has to follow to put the model's state back.
    box->clear();
    box->addItems(items);
}

// The index goes first because setting it overwrites the edit text. With the text "Smi" and item
// -1, setCurrentIndex empties the line and setEditText then writes "Smi" back; the other way round
// the typed text would be lost.
void ShowBox(QComboBox* box, const LookupBox& state, bool enabled) {
    box->setCurrentIndex(state.Item);
    box->setEditText(state.Text);
    box->setEnabled(enabled);
}

// The number, name, club and country columns, alike in the heading and in both frames of rows,
// so the heading's words stand over their columns.
void ShapeColumns(QGridLayout* grid) {
    const int widths[] = {24, 170, 130, 130};
    const int stretches[] = {0, 3, 2, 2};
    for (int column = 0; column < 4; ++column) {
        grid->setColumnMinimumWidth(column, widths[column]);
        grid->setColumnStretch(column, stretches[column]);
    }
}

std::unique_ptr<FencerEntryWindow> gWindow;

}  // namespace

FencerEntryWindow::FencerEntryWindow() : KaqDialog(QStringLiteral("frmFencerDataInput")) {
    setWindowTitle(QStringLiteral("Enter the Competitors Information"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPointerOnDefault(false);

    txtInstructions_ = new QPlainTextEdit(this);
    txtInstructions_->setObjectName(QStringLiteral("txtInstructions"));
    txtInstructions_->setReadOnly(true);
    txtInstructions_->setFocusPolicy(Qt::NoFocus);
    txtInstructions_->setPlainText(kInstructions.join(QStringLiteral("\n")));
    txtInstructions_->setFixedWidth(150);

    // The column heading: its three words stand over the columns of the rows below.
    auto* text1 = new QWidget(this);
    text1->setObjectName(QStringLiteral("Text1"));
    auto* label1 = new QLabel(QStringLiteral("#"), text1);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* heading = new QGridLayout(text1);
    heading->setContentsMargins(0, 0, 0, 0);
    heading->addWidget(label1, 0, 0);
    const QStringList words = {QStringLiteral("Name"), QStringLiteral("Club"), QStringLiteral("Country")};
    for (int column = 1; column <= 3; ++column) heading->addWidget(new QLabel(words[column - 1], text1), 0, column);
    TabStrip1_ = new QTabBar(this);
    TabStrip1_->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1_->addTab(QStringLiteral("1-8"));
    TabStrip1_->addTab(QStringLiteral("9-16"));
    TabStrip1_->setFocusPolicy(Qt::NoFocus);
    BuildRows();

    cboFencerNum_ = new QComboBox(this);
    cboFencerNum_->setObjectName(QStringLiteral("cboFencerNum"));
    cboFencerNum_->setMinimumWidth(56);
    cboName_ = LookupCombo(this, "cboName", 200);
    cboClub_ = LookupCombo(this, "cboClub", 170);
    cboCountry_ = LookupCombo(this, "cboCountry", 130);
    cmdAdd_ = Button(this, "cmdAdd", QStringLiteral("Add"));
    chkFullNames_ = new QCheckBox(QStringLiteral("Use Full Names"), this);
    chkFullNames_->setObjectName(QStringLiteral("chkFullNames"));
    chkReverseNames_ = new QCheckBox(QStringLiteral("Surname First"), this);
    chkReverseNames_->setObjectName(QStringLiteral("chkReverseNames"));
    cmdEnableEdit_ = Button(this, "cmdEnableEdit", QStringLiteral("Enable Editing"));
    cmdRemoveAll_ = Button(this, "cmdRemoveAll", QStringLiteral("Clear List"));
    cmdChangeType_ = Button(this, "cmdChangeType", QStringLiteral("Pool"));
    cmdChangeType_->setMinimumWidth(130);
    cmdLoadList_ = Button(this, "cmdLoadList", QStringLiteral("Load List"));
    cmdSaveList_ = Button(this, "cmdSaveList", QStringLiteral("Save List"));
    cmdCancel_ = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdDone_ = Button(this, "cmdDone", QStringLiteral("Done"));
    // Has to stay behind the rows and the look-up boxes: eventFilter takes a non-null lblStatus_
    // as the sign that the controls it reads are there.
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    setDefaultButton(cmdDone_);

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::HLine);

    ShapeColumns(heading);
    // The heading has no Remove buttons, so it reserves their width as an empty column; otherwise
    // its stretching columns would be wider than those of the rows and the words would drift.
    heading->setColumnMinimumWidth(4, cmdRemove_[0]->sizeHint().width());
    auto* rows = new QGridLayout;
    rows->addWidget(fraCompetitors_[0], 0, 0);
    rows->addWidget(fraCompetitors_[1], 0, 0);
    auto* entry = new QHBoxLayout;
    entry->addWidget(cboFencerNum_);
    entry->addWidget(cboName_, 3);
    entry->addWidget(cboClub_, 2);
    entry->addWidget(cboCountry_, 2);
    entry->addWidget(cmdAdd_);
    auto* options = new QHBoxLayout;
    options->addWidget(chkFullNames_);
    options->addWidget(chkReverseNames_);
    options->addWidget(lblStatus_, 1);
    options->addWidget(cmdEnableEdit_);
    options->addWidget(cmdRemoveAll_);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdChangeType_);
    commands->addWidget(cmdLoadList_);
    commands->addWidget(cmdSaveList_);
    commands->addStretch();
    commands->addWidget(cmdCancel_);
    commands->addWidget(cmdDone_);

    auto* right = new QVBoxLayout;
    right->addWidget(TabStrip1_);
    right->addWidget(text1);
    right->addLayout(rows);
    right->addWidget(line1);
    right->addLayout(entry);
    right->addLayout(options);
    right->addWidget(line2);
    right->addLayout(commands);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(txtInstructions_);
    layout->addLayout(right, 1);

    FencerEntry& model = Entry();
    connect(&model, &FencerEntry::Changed, this, [this] { Refresh(); });
    // tabBarClicked comes from the operator's clicks and not from setCurrentIndex in Refresh. The
    // bar counts tabs from 0, the model from 1.
    connect(TabStrip1_, &QTabBar::tabBarClicked, this, [](int tab) { Entry().ChooseTab(tab + 1); });
    connect(cboFencerNum_, &QComboBox::activated, this, [](int item) { Entry().ChooseNumber(item); });
    // textEdited reports typing and not text set by code, so what Refresh writes does not come
    // back as input. Blocking the combo box's signals would not silence its line edit.
    connect(cboName_->lineEdit(), &QLineEdit::textEdited, this, [](const QString& t) { Entry().TypeName(t); });
    connect(cboClub_->lineEdit(), &QLineEdit::textEdited, this, [](const QString& t) { Entry().TypeClub(t); });
    connect(cboCountry_->lineEdit(), &QLineEdit::textEdited, this, [](const QString& t) { Entry().TypeCountry(t); });
    connect(cboName_, &QComboBox::activated, this, [](int item) { Entry().PickName(item); });
    connect(cboClub_, &QComboBox::activated, this, [](int item) { Entry().PickClub(item); });
    connect(cboCountry_, &QComboBox::activated, this, [](int item) { Entry().PickCountry(item); });
    // A text taken from a box's completion list is that list's item.
    connect(cboName_->completer(), qOverload<const QString&>(&QCompleter::activated), this, [](const QString& t) {
        Entry().TypeName(t);
        Entry().LeaveName();
    });
    connect(cboClub_->completer(), qOverload<const QString&>(&QCompleter::activated), this, [](const QString& t) {
        Entry().TypeClub(t);
        Entry().LeaveClub();
    });
    connect(cboCountry_->completer(), qOverload<const QString&>(&QCompleter::activated), this, [](const QString& t) {
        Entry().TypeCountry(t);
        Entry().LeaveCountry();
    });
    // The signal is toggled and not clicked because keyPreview flips the box with setChecked,
    // which does not emit clicked.
    connect(chkFullNames_, &QCheckBox::toggled, this, [](bool on) { Entry().SetFullNames(on); });
    connect(chkReverseNames_, &QCheckBox::toggled, this, [](bool on) { Entry().SetReverseNames(on); });
    connect(cmdAdd_, &QPushButton::clicked, this, [] { Entry().Add(); });
    connect(cmdEnableEdit_, &QPushButton::clicked, this, [] { Entry().EnableEditing(); });
    connect(cmdRemoveAll_, &QPushButton::clicked, this, [] { Entry().ClearList(); });
    connect(cmdChangeType_, &QPushButton::clicked, this, [] { Entry().ChangeType(); });
    connect(cmdDone_, &QPushButton::clicked, this, [] { Entry().Done(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [] { Entry().Cancel(); });
    connect(cmdLoadList_, &QPushButton::clicked, this, [] { Entry().LoadList(); });
    connect(cmdSaveList_, &QPushButton::clicked, this, [] { Entry().SaveList(); });
    for (QComboBox* box : {cboName_, cboClub_, cboCountry_}) {
        box->lineEdit()->installEventFilter(this);
        // Installed after the completer's own filter, so seen first.
        box->completer()->popup()->installEventFilter(this);
    }
    Refresh();
}

void FencerEntryWindow::BuildRows() {
    for (int frame = 0; frame < 2; ++frame) {
        fraCompetitors_[frame] = new QFrame(this);
        fraCompetitors_[frame]->setObjectName(Indexed("fraCompetitors", frame));
        auto* grid = new QGridLayout(fraCompetitors_[frame]);
        grid->setContentsMargins(0, 0, 0, 0);
        ShapeColumns(grid);
        for (int line = 0; line < 8; ++line) {
            const int i = frame * 8 + line;
            QWidget* parent = fraCompetitors_[frame];
            lblNums_[i] = new QLabel(QString::number(i + 1), parent);
            lblNums_[i]->setObjectName(Indexed("lblNums", i));

            txtName_[i] = new QLineEdit(parent);
            txtName_[i]->setObjectName(Indexed("txtName", i));
            txtClub_[i] = new QLineEdit(parent);
            txtClub_[i]->setObjectName(Indexed("txtClub", i));
            txtCountry_[i] = new QLineEdit(parent);
            txtCountry_[i]->setObjectName(Indexed("txtCountry", i));
            for (QLineEdit* box : {txtName_[i], txtClub_[i], txtCountry_[i]}) {
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
                box->setMinimumWidth(0);
            }
            txtName_[i]->installEventFilter(this);
            // The temporary Latin-1 bytes live until the end of this statement, which is long
            // enough since Button copies the name before it returns.
            cmdRemove_[i] = Button(parent, Indexed("cmdRemove", i).toLatin1().constData(), QStringLiteral("Remove"));
            cmdRemove_[i]->setMinimumHeight(0);
            connect(cmdRemove_[i], &QPushButton::clicked, this, [i] { Entry().RemoveRow(i); });
            grid->addWidget(lblNums_[i], line, 0);
            grid->addWidget(txtName_[i], line, 1);
            grid->addWidget(txtClub_[i], line, 2);
            grid->addWidget(txtCountry_[i], line, 3);
            grid->addWidget(cmdRemove_[i], line, 4);
        }
    }
}

// Items may be replaced here, which upsets index and text, so it runs inside Refresh with the
// boxes' signals blocked and before the ShowBox calls.
void FencerEntryWindow::ShowLookupItems() {
    const LookupLists& lists = Lookups();
    SetItems(cboName_, lists.NameItems);
    SetItems(cboClub_, ClubItems(lists));
    SetItems(cboCountry_, CountryItems(lists));
}

void FencerEntryWindow::Refresh() {
    const FencerEntry& model = Entry();
    for (int i = 0; i < kRows; ++i) {
        const bool filled = model.RowFilled(i);
        txtName_[i]->setText(model.RowName(i));
        txtClub_[i]->setText(model.RowClub(i));
        txtCountry_[i]->setText(model.RowCountry(i));
        for (QLineEdit* box : {txtName_[i], txtClub_[i], txtCountry_[i]}) box->setEnabled(filled);
        cmdRemove_[i]->setEnabled(model.RemoveEnabled(i));
    }
    const int tab = model.CurrentTab();
    fraCompetitors_[0]->setVisible(tab == 1);
    fraCompetitors_[1]->setVisible(tab == 2);
    {
        const QSignalBlocker quiet(TabStrip1_);
        TabStrip1_->setCurrentIndex(tab - 1);
    }
    {
        // Filling and choosing items changes the boxes' index and text; the blockers hold until
        // the end of this scope, so the model is not told of its own state.
        const QSignalBlocker a(cboFencerNum_), b(cboName_), c(cboClub_), d(cboCountry_);
        if (cboFencerNum_->count() != model.Numbers().size() ||
            (cboFencerNum_->count() > 0 && cboFencerNum_->itemText(0) != model.Numbers().first()) ||
            (cboFencerNum_->count() > 0 &&
             cboFencerNum_->itemText(cboFencerNum_->count() - 1) != model.Numbers().last())) {
            cboFencerNum_->clear();
            cboFencerNum_->addItems(model.Numbers());
        }
        // Set on each pass, as addItems on an emptied box has selected the first number; -1 shows
        // none chosen.
        cboFencerNum_->setCurrentIndex(model.NumberItem());
        cboFencerNum_->setEnabled(model.BoxesEnabled());
        // The items come before the texts: ShowBox sets an index, which selects nothing if that
        // item is not in the box yet.
        ShowLookupItems();
        ShowBox(cboName_, model.NameBox(), model.BoxesEnabled());
        ShowBox(cboClub_, model.ClubBox(), model.BoxesEnabled());
        ShowBox(cboCountry_, model.CountryBox(), model.BoxesEnabled());
    }
    {
        // Without the blockers setChecked would emit toggled and send the setting back to the
        // model. The two values come from Counts(), not from Entry().
        const QSignalBlocker a(chkFullNames_), b(chkReverseNames_);
        chkFullNames_->setChecked(Counts().Names.FullNames);
        chkReverseNames_->setChecked(Counts().Names.ReverseNames);
    }
    for (QPushButton* button : {cmdAdd_, cmdChangeType_, cmdCancel_}) button->setEnabled(model.InputEnabled());
    cmdLoadList_->setEnabled(model.LoadListEnabled());
    cmdSaveList_->setEnabled(model.SaveListEnabled());
    cmdEnableEdit_->setEnabled(model.EnableEditEnabled());
    cmdChangeType_->setText(model.ChangeTypeCaption());
    // The model closes the window by clearing Shown(). Refresh hides the window but does not bring
    // it up; that is Open's part.
    if (!model.Shown() && isVisible()) hide();
    // Asked last, because the focus goes only to a control that is enabled by then, and just while
    // visible, so an earlier request stays in the model until the window is up.
    if (model.Shown() && isVisible()) ApplyFocusRequest();
}

// Carries out the model's focus request once. Taking it clears it, so a name that is unknown or
// belongs to a disabled control is dropped and not tried again. Controls are found by object name;
// the window's own name means activating the window.
void FencerEntryWindow::ApplyFocusRequest() {
    const QString request = Entry().TakeFocusRequest();
    if (request.isEmpty()) return;
    if (request == objectName()) {
        activateWindow();
        return;
    }
    if (auto* control = findChild<QWidget*>(request); control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void FencerEntryWindow::Open() {
    // The window is placed before the model's activation runs, since Refresh takes a focus request
    // only while the window is visible.
    placeTopMost();
    Entry().Open();
    // A file selector up above it stays in front with the focus.
    if (SelectorsMade()) {
        // ExploreIn and ExploreOut make their windows when asked, hence the SelectorsMade test. If
        // one selector has been made, this still makes the other, which stays hidden and is
        // skipped.
        for (FileSelectorWindow* selector :
             {static_cast<FileSelectorWindow*>(ExploreIn()), static_cast<FileSelectorWindow*>(ExploreOut())}) {
            if (!selector->isVisible()) continue;
            // Drops the pending request, or the Refresh below would pull the focus back from the
            // selector.
            Entry().TakeFocusRequest();
            selector->raise();
            selector->activateWindow();
        }
    }
    Refresh();
}

// Offers the whole list when a look-up box gets the focus, except while editing or when there is
// nothing to list. The empty prefix matches all items, so text already in the box does not narrow
// the choice.
void FencerEntryWindow::DropDown(QComboBox* box) {
    if (Entry().Editing() || box->count() == 0) return;
    box->completer()->setCompletionPrefix(QString());
    box->completer()->complete();
}

// Returning true keeps the key from the focused control. Add is tested before the general button
// case because it also puts the focus in the name box, ready for the next fencer; the general case
// does not move the focus.
bool FencerEntryWindow::keyPreview(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    QWidget* focused = focusWidget();
    if (focused == cmdAdd_) {
        Entry().Add();
        activateWindow();
        cboName_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (auto* check = qobject_cast<QCheckBox*>(focused)) {
        check->setChecked(!check->isChecked());
        return true;
    }
    if (auto* button = qobject_cast<QPushButton*>(focused); button && button->isEnabled()) {
        button->click();
        return true;
    }
    return false;
}

// Qt's buttons and check boxes act on Space when it is released, so taking all releases leaves
// Enter, handled on the press, as the key that works them.
bool FencerEntryWindow::keyReleasePreview(QKeyEvent*) {
    return true;
}

// Handles a double-click on a row's name, a press while a completion list is open, and the focus
// entering or leaving a look-up box. Just the press can be taken here; the others are acted on and
// still passed to the base class.
bool FencerEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window sees its own events while it is still being built.
    if (!lblStatus_) return KaqDialog::eventFilter(watched, event);
    for (int i = 0; i < kRows; ++i)
        if (watched == txtName_[i] && event->type() == QEvent::MouseButtonDblClick) Entry().PickRow(i);
    const std::array<QComboBox*, 3> boxes = {cboName_, cboClub_, cboCountry_};
    for (QComboBox* box : boxes)
        if (watched == box->completer()->popup() && event->type() == QEvent::MouseButtonPress)
            return PassClickBesideList(box->completer()->popup(), static_cast<QMouseEvent*>(event));
    for (QComboBox* box : boxes) {
        if (watched != box->lineEdit()) continue;
        if (event->type() == QEvent::FocusIn) DropDown(box);
        // The box's own list taking the focus is not leaving it.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving lets the model match the text to a list item. A change to another window
            // counts as leaving too, since only the popup reason is left out.
            if (box == cboName_) Entry().LeaveName();
            if (box == cboClub_) Entry().LeaveClub();
            if (box == cboCountry_) Entry().LeaveCountry();
        }
    }
    return KaqDialog::eventFilter(watched, event);
}

// A popup also gets presses outside its own area, so the global position is mapped into the list;
// a press inside returns false and the list handles it.
bool FencerEntryWindow::PassClickBesideList(QWidget* list, QMouseEvent* press) {
    const QPoint at = press->globalPosition().toPoint();
    if (list->rect().contains(list->mapFromGlobal(at))) return false;
    // The completion list would close and swallow the click: the Add clicked after a typed name
    // was lost. The list closes, and the button under the click takes it as a click of its own.
    list->hide();
    // Only an enabled button of this window is clicked. A press on anything else outside the list
    // closes it and goes no further.
    auto* button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(at));
    if (button && button->window() == this && button->isEnabled()) {
        // The focus moves first, so the box is left before the button acts on what was typed.
        button->setFocus(Qt::MouseFocusReason);
        button->click();
    }
    return true;
}

FencerEntryWindow* EntryWindow() {
    if (!gWindow) {
        // The window's load reads the look-up lists, once for the run.
        Lookups() = LoadFencerLists(DataFolderPath());
        // The lists have to be loaded by now, as the constructor's Refresh reads them. After
        // DestroyEntryWindow the next call loads them again along with the new window.
        gWindow = std::make_unique<FencerEntryWindow>();
    }
    return gWindow.get();
}

bool EntryWindowMade() {
    return gWindow != nullptr;
}

// Ends the window and its link to the model; pointers from EntryWindow are dangling afterwards. It
// has to run while the QApplication still exists, since a widget must not outlive it.
void DestroyEntryWindow() {
    gWindow.reset();
}

}  // namespace kaq::competition
