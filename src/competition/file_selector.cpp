/*
 * Runs the two file selectors, one for reading and one for writing, over a shared window of
 * drives, folders and files. FileListModel holds the folder, patterns, names and selected index;
 * File1_ mirrors it, so reading the files anew is followed by ShowFiles. The Choose functions at
 * the end clear a window's result, open it and poll until Answer has put a path or kCancelAndExit
 * into its result box; an empty box means still waiting. The read window goes by the selected
 * file, the write window by the name in its box.
 */
#include "competition/file_selector.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "core/data_folder.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/poll_wait.h"

namespace kaq::competition {
namespace {

const QStringList kListPatterns{QStringLiteral("*.tvl")};
const QStringList kPoolFilePatterns{QStringLiteral("*.pfti")};
const QStringList kBothPatterns{QStringLiteral("*.tvl"), QStringLiteral("*.pfti")};

struct WriteKindLook {
    QStringList patterns;
    QString extension;
};
// List leaves the switch and takes the final return. The patterns filter the file list, and the
// extension is what ChooseKind puts on a proposed name.
WriteKindLook LookOf(WriteKind kind) {
    switch (kind) {
    case WriteKind::Csv: return {{QStringLiteral("*.csv")}, QStringLiteral(".csv")};
    case WriteKind::PoolResults: return {{QStringLiteral("*.pfte")}, QStringLiteral(".pfte")};
    case WriteKind::List: break;
    }
    return {{QStringLiteral("*.tvl")}, QStringLiteral(".tvl")};
}

QRadioButton* Option(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(30);
    return button;
}

// True for focus that came by Tab or Shift+Tab. Mouse clicks reach the options through their
// clicked signal, and focus set by code has another reason, so neither counts here.
bool TabbedIn(QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

std::unique_ptr<ExploreInWindow> gIn;
std::unique_ptr<ExploreOutWindow> gOut;

QString WaitFor(FileSelectorWindow* window) {
    // The old result has to go first, or the poll would end at once on the previous answer. When
    // PollUntil returns false, the caller gets kCancelAndExit as if the operator had cancelled;
    // the hide below covers that case, as Answer hides the window itself.
    window->ClearResult();
    window->Open();
    const bool answered = PollUntil([window] { return !window->Result().isEmpty(); });
    window->hide();
    return answered ? window->Result() : kCancelAndExit;
}

}  // namespace

// --- the file list ---

bool FileListModel::SetFolder(const QString& folder) {
    // An empty path is refused too. On refusal the old folder and its files stay; on success the
    // files are read anew, even for the same folder, which Open uses to pick up changes.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) return false;
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    Refresh();
    return true;
}

void FileListModel::SetPatterns(const QStringList& patterns) {
    patterns_ = patterns;
    Refresh();
}

// The selection is an index into files_, so it is dropped whenever the names are read again;
// callers that want one choose it afterwards.
void FileListModel::Refresh() {
    files_.clear();
    selected_ = -1;
    // A QDir with an empty path would list the current directory, so no folder gives no files.
    if (folder_.isEmpty()) return;
    QDir dir(folder_);
    dir.setNameFilters(patterns_);
    // QDir matches the patterns without regard to letter case unless told otherwise.
    dir.setFilter(QDir::Files | QDir::Readable);
    // This order is also the row order of File1_, so an index means the same file in both.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    files_ = dir.entryList();
}

void FileListModel::Select(int index) {
    selected_ = index >= 0 && index < files_.size() ? index : -1;
}

// Picks the latest change time, passing over files without a valid one. The comparison is strict,
// so of files changed at 10:00, 12:00 and 12:00 the second is chosen, the first of the tie in name
// order. An empty folder leaves -1.
void FileListModel::SelectNewest() {
    selected_ = -1;
    QDateTime latest;
    for (int i = 0; i < files_.size(); ++i) {
        const QDateTime changed = QFileInfo(PathOf(files_[i])).lastModified();
        if (!changed.isValid()) continue;
        if (selected_ < 0 || changed > latest) {
            latest = changed;
            selected_ = i;
        }
    }
}

QString FileListModel::PathOf(const QString& fileName) const {
    // An absolute path given as the name comes back unchanged; anything else is joined to the
    // folder shown. Whether the file exists is not checked.
    return QDir(folder_).filePath(fileName);
}

// --- the shared window ---

FileSelectorWindow::FileSelectorWindow(const QString& objectName, const QString& captionStart)
    : KaqDialog(objectName), captionStart_(captionStart) {
    // Makes the shared controls but does not fill them. Filling calls functions of the derived
    // windows, which are not constructed yet, so each derived constructor does it through Build.
    setWindowTitle(QStringLiteral("File Selector"));
    setPointerOnDefault(false);
    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    Drive1_->setToolTip(QStringLiteral("drive list"));
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    Dir1_ = new QTreeView(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setToolTip(QStringLiteral("folder list"));
    Dir1_->setModel(folders_);
    Dir1_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column) Dir1_->hideColumn(column);
    File1_ = new QListWidget(this);
    File1_->setObjectName(QStringLiteral("File1"));
    File1_->setToolTip(QStringLiteral("file list"));
    cmdOK_ = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel_ = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdDirHome_ = Button(this, "cmdDirHome", QStringLiteral(" Home Directory"));
    setDefaultButton(cmdOK_);

    connect(Drive1_, &QComboBox::activated, this, [this](int index) { ChooseDrive(index); });
    // The folder list is read in the background: the folder shown is opened once its parents are.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (files_.Folder().startsWith(loaded)) ShowFolderInTree();
    });
    connect(Dir1_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ChooseFolder(folders_->filePath(index)); });
    connect(File1_, &QListWidget::currentRowChanged, this, [this](int row) {
        files_.Select(row);
        if (row >= 0 && File1_->hasFocus()) FileClicked(files_.Files().value(row));
        UpdateOk();
    });
    connect(File1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { FileDoubleClicked(item->text()); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        // Checked again here because the read window's Ok indexes the files with the selection,
        // which may be -1.
        if (OkAllowed()) Ok();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(cmdDirHome_, &QPushButton::clicked, this, [this] { GoHome(); });
}

// Lays out the window and shows the data folder. The derived constructor must have made its own
// boxes before: GoHome leads to FolderChanged and OkAllowed, which use them.
void FileSelectorWindow::Build(QWidget* options, QWidget* boxes) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1_, 0, 0);
    grid->addWidget(options, 0, 1, 2, 1);
    grid->addWidget(Dir1_, 1, 0, 2, 1);
    grid->addWidget(File1_, 2, 1);
    grid->addWidget(boxes, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDirHome_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(0, 260);
    grid->setColumnMinimumWidth(1, 260);
    grid->setRowMinimumHeight(2, 200);
    FillDrives();
    GoHome();
}

void FileSelectorWindow::FillDrives() {
    Drive1_->clear();
    // The data folder has to stay item 0, where GoHome and the fallback in Open look for it. The
    // path is also kept as item data, which is what is read back.
    Drive1_->addItem(DataFolderPath(), DataFolderPath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) Drive1_->addItem(volume.rootPath(), volume.rootPath());
}

void FileSelectorWindow::ShowDriveCaption() {
    setWindowTitle(captionStart_ + Drive1_->currentText() + QStringLiteral(" ]"));
}

void FileSelectorWindow::Open() {
    BoardFocus().Flags.SheetOpen = true;
    // Remembered by path, as refilling the list may move or remove the entry. A drive that is gone
    // makes findData return -1, which max turns into 0, the data folder.
    const QString drive = Drive1_->currentData().toString();
    FillDrives();
    Drive1_->setCurrentIndex(std::max(0, Drive1_->findData(drive)));
    // Setting the same folder rereads its files; if it can no longer be read, the selector goes
    // home.
    if (!files_.SetFolder(files_.Folder())) GoHome();
    Activated();
    ShowFiles();
    placeTopMost();
    // Has to follow placeTopMost, since it does nothing while the window is hidden.
    ShowFolderInTree();
    // OK has the focus once there is something to choose; until then the place to choose it.
    if (cmdOK_->isEnabled())
        cmdOK_->setFocus(Qt::OtherFocusReason);
    else
        ChoicePlace()->setFocus(Qt::OtherFocusReason);
}

void FileSelectorWindow::ShowFolderInTree() {
    // The folders are read and watched only while a selector is up: hidden at start-up and
    // between uses it costs the scoring loop nothing.
    if (!isVisible()) return;
    if (folders_->rootPath() != QDir::rootPath()) folders_->setRootPath(QDir::rootPath());
    const QModelIndex index = folders_->index(files_.Folder());
    Dir1_->setCurrentIndex(index);
    Dir1_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool FileSelectorWindow::ChooseFolder(const QString& folder) {
    // A drive or folder that cannot be read: the lists stay where they were.
    if (!files_.SetFolder(folder)) return false;
    ShowFolderInTree();
    // Comes before ShowFiles, so that the newest file the read window selects here is the row
    // shown.
    FolderChanged();
    ShowFiles();
    return true;
}

bool FileSelectorWindow::ChooseDrive(int index) {
    if (index < 0 || index >= Drive1_->count()) return false;
    const int previous = Drive1_->currentIndex();
    Drive1_->setCurrentIndex(index);
    if (!ChooseFolder(Drive1_->itemData(index).toString())) {
        Drive1_->setCurrentIndex(previous);
        return false;
    }
    ShowDriveCaption();
    return true;
}

void FileSelectorWindow::GoHome() {
    Drive1_->setCurrentIndex(0);
    ShowDriveCaption();
    ChooseFolder(DataFolderPath());
}

void FileSelectorWindow::Cancel() {
    // Cancelling is an answer as well; kCancelAndExit has to be a non-empty text, or WaitFor would
    // go on waiting.
    Answer(kCancelAndExit);
}

void FileSelectorWindow::ShowFiles() {
    // Clearing and filling the list would emit currentRowChanged and write its row into the model,
    // losing the selection before it is shown below. With the signal blocked, OK has to be updated
    // by an explicit call.
    const QSignalBlocker quiet(File1_);
    File1_->clear();
    File1_->addItems(files_.Files());
    File1_->setCurrentRow(files_.Selected());
    UpdateOk();
}

void FileSelectorWindow::UpdateOk() {
    cmdOK_->setEnabled(OkAllowed());
}

bool FileSelectorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == File1_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        fileListFocused_ = event->type() == QEvent::FocusIn;
    return KaqDialog::eventFilter(watched, event);
}

bool FileSelectorWindow::keyPreview(QKeyEvent* event) {
    // Enter chooses (OK, the default button, also from the file list); the other keys move in
    // the lists and boxes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return pressFocusedOrDefault();
    return false;
}

// --- frmExploreIn ---

ExploreInWindow::ExploreInWindow()
    : FileSelectorWindow(QStringLiteral("frmExploreIn"), QStringLiteral("Read File - [ ")) {
    auto* options = new QGroupBox(this);
    optTVL_ = Option(options, "optTVL", QStringLiteral("TVL - KAQ files "));
    OptFT_ = Option(options, "OptFT", QStringLiteral("FT - Fencing Time files"));
    optTVLorFT_ = Option(options, "optTVLorFT", QStringLiteral("TVL and  FT files "));
    optTVLorFT_->setChecked(true);
    auto* column = new QVBoxLayout(options);
    for (QRadioButton* option : {optTVL_, OptFT_, optTVLorFT_}) column->addWidget(option);

    auto* boxes = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("Double-click on  a list to load."), boxes);
    label->setObjectName(QStringLiteral("Label1"));
    txtLoadFile_ = new QLineEdit(boxes);
    txtLoadFile_->setObjectName(QStringLiteral("txtLoadFile"));
    txtLoadFile_->setReadOnly(true);
    txtLoadFile_->setPlaceholderText(QStringLiteral("Load file name and path"));
    auto* rows = new QVBoxLayout(boxes);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(label);
    rows->addWidget(txtLoadFile_);

    connect(optTVL_, &QRadioButton::clicked, this, [this] { ChooseKind(ReadKind::Lists); });
    connect(OptFT_, &QRadioButton::clicked, this, [this] { ChooseKind(ReadKind::PoolFiles); });
    connect(optTVLorFT_, &QRadioButton::clicked, this, [this] { ChooseKind(ReadKind::Both); });
    // txtLoadFile_ has to exist by now, as Build leads to FolderChanged, which clears it.
    Build(options, boxes);
    ApplyFilter();
}

QString ExploreInWindow::Result() const {
    return txtLoadFile_->text();
}

void ExploreInWindow::ClearResult() {
    txtLoadFile_->clear();
}

void ExploreInWindow::ApplyFilter() {
    switch (kind_) {
    case ReadKind::Lists: files_.SetPatterns(kListPatterns); break;
    case ReadKind::PoolFiles: files_.SetPatterns(kPoolFilePatterns); break;
    case ReadKind::Both: files_.SetPatterns(kBothPatterns); break;
    }
    // SetPatterns has dropped the selection, so the newest file is chosen after it and before the
    // list is shown.
    files_.SelectNewest();
    ShowFiles();
}

void ExploreInWindow::Activated() {
    optTVL_->setEnabled(true);
    OptFT_->setEnabled(true);
    // Chooses the newest file again on each opening. When a file matches, Open finds OK enabled
    // and gives it the focus, so Enter alone loads that file.
    ApplyFilter();
}

void ExploreInWindow::ChooseKind(ReadKind kind) {
    kind_ = kind;
    QRadioButton* option = kind == ReadKind::Lists ? optTVL_ : kind == ReadKind::PoolFiles ? OptFT_ : optTVLorFT_;
    option->setChecked(true);
    ApplyFilter();
    cmdOK_->setFocus(Qt::OtherFocusReason);
}

void ExploreInWindow::FolderChanged() {
    txtLoadFile_->clear();
    files_.SelectNewest();
}

QWidget* ExploreInWindow::ChoicePlace() const {
    return File1_;
}

bool ExploreInWindow::OkAllowed() const {
    return files_.Selected() >= 0;
}

void ExploreInWindow::Ok() {
    Answer(files_.PathOf(files_.Files().at(files_.Selected())));
}

void ExploreInWindow::FileDoubleClicked(const QString& name) {
    Answer(files_.PathOf(name));
}

void ExploreInWindow::Answer(const QString& result) {
    // Ends the wait in WaitFor, which reads this text through Result.
    txtLoadFile_->setText(result);
    hide();
    FlushKeys();
}

bool ExploreInWindow::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing (or the remote) onto the list or pool-file option chooses it.
    if (TabbedIn(event) && (watched == optTVL_ || watched == OptFT_)) {
        // The base class sees the event first, because ChooseKind moves the focus on to OK. The
        // option for both kinds is not in the test, so tabbing to it chooses nothing here.
        const bool handled = FileSelectorWindow::eventFilter(watched, event);
        ChooseKind(watched == optTVL_ ? ReadKind::Lists : ReadKind::PoolFiles);
        return handled;
    }
    return FileSelectorWindow::eventFilter(watched, event);
}

// --- frmExploreOut ---

ExploreOutWindow::ExploreOutWindow()
    : FileSelectorWindow(QStringLiteral("frmExploreOut"), QStringLiteral("Write File - [ ")) {
    auto* options = new QGroupBox(this);
    optCSV_ = Option(options, "optCSV", QStringLiteral("CSV - Spreadsheet files"));
    OptFT_ = Option(options, "OptFT", QStringLiteral("FT - Fencing Time files"));
    optTVL_ = Option(options, "optTVL", QStringLiteral("TVL - KAQ files "));
    optCSV_->setEnabled(false);
    optTVL_->setChecked(true);
    auto* column = new QVBoxLayout(options);
    for (QRadioButton* option : {optCSV_, OptFT_, optTVL_}) column->addWidget(option);

    auto* boxes = new QWidget(this);
    txtTempFileName_ = new QLineEdit(boxes);
    txtTempFileName_->setObjectName(QStringLiteral("txtTempFileName"));
    txtTempFileName_->setPlaceholderText(QStringLiteral("File name"));
    txtSaveFile_ = new QLineEdit(boxes);
    txtSaveFile_->setObjectName(QStringLiteral("txtSaveFile"));
    txtSaveFile_->setReadOnly(true);
    auto* rows = new QVBoxLayout(boxes);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(txtTempFileName_);
    rows->addWidget(txtSaveFile_);

    connect(optCSV_, &QRadioButton::clicked, this, [this] { ChooseKind(WriteKind::Csv); });
    connect(OptFT_, &QRadioButton::clicked, this, [this] { ChooseKind(WriteKind::PoolResults); });
    connect(optTVL_, &QRadioButton::clicked, this, [this] { ChooseKind(WriteKind::List); });
    // textChanged also reports names set by code, from a clicked file or a proposal, so OK follows
    // those too.
    connect(txtTempFileName_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    Build(options, boxes);
    files_.SetPatterns(LookOf(kind_).patterns);
    ShowFiles();
}

QString ExploreOutWindow::Result() const {
    return txtSaveFile_->text();
}

void ExploreOutWindow::ClearResult() {
    txtSaveFile_->clear();
}

void ExploreOutWindow::ChooseKind(WriteKind kind) {
    kind_ = kind;
    QRadioButton* option = kind == WriteKind::Csv ? optCSV_ : kind == WriteKind::PoolResults ? OptFT_ : optTVL_;
    option->setChecked(true);
    const WriteKindLook look = LookOf(kind);
    files_.SetPatterns(look.patterns);
    ShowFiles();
    // The proposed name keeps its stem and takes the option's extension.
    const QString name = txtTempFileName_->text();
    if (!name.isEmpty()) {
        // Only the last dot counts: for Csv, "pool.1.tvl" becomes "pool.1.csv" and "pool" becomes
        // "pool.csv". An empty name stays empty, which keeps OK disabled.
        const qsizetype dot = name.lastIndexOf('.');
        txtTempFileName_->setText((dot < 0 ? name : name.left(dot)) + look.extension);
    }
}

// Disabling an option does not uncheck it, so callers follow with ChooseKind for one that is
// enabled.
void ExploreOutWindow::EnableKinds(bool csv, bool poolResults, bool list) {
    optCSV_->setEnabled(csv);
    OptFT_->setEnabled(poolResults);
    optTVL_->setEnabled(list);
}

QString ExploreOutWindow::TempFileName() const {
    return txtTempFileName_->text();
}

void ExploreOutWindow::SetTempFileName(const QString& name) {
    txtTempFileName_->setText(name);
}

QWidget* ExploreOutWindow::ChoicePlace() const {
    return txtTempFileName_;
}

bool ExploreOutWindow::OkAllowed() const {
    return !txtTempFileName_->text().trimmed().isEmpty();
}

void ExploreOutWindow::Ok() {
    // No extension is added here: a name typed without one is answered as it stands, less the
    // blanks around it.
    Answer(files_.PathOf(txtTempFileName_->text().trimmed()));
}

void ExploreOutWindow::FileClicked(const QString& name) {
    txtTempFileName_->setText(name);
}

void ExploreOutWindow::FileDoubleClicked(const QString& name) {
    Answer(files_.PathOf(name));
}

void ExploreOutWindow::Answer(const QString& result) {
    FlushKeys();
    txtSaveFile_->setText(result);
    hide();
}

bool ExploreOutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (TabbedIn(event) && (watched == optCSV_ || watched == OptFT_ || watched == optTVL_)) {
        const bool handled = FileSelectorWindow::eventFilter(watched, event);
        ChooseKind(watched == optCSV_ ? WriteKind::Csv : watched == OptFT_ ? WriteKind::PoolResults : WriteKind::List);
        // Needed here because this window's ChooseKind, unlike the read window's, does not move
        // the focus.
        cmdOK_->setFocus(Qt::OtherFocusReason);
        return handled;
    }
    return FileSelectorWindow::eventFilter(watched, event);
}

// --- the selectors of this run ---

ExploreInWindow* ExploreIn() {
    if (!gIn) gIn = std::make_unique<ExploreInWindow>();
    return gIn.get();
}

ExploreOutWindow* ExploreOut() {
    if (!gOut) gOut = std::make_unique<ExploreOutWindow>();
    return gOut.get();
}

bool SelectorsMade() {
    return gIn || gOut;
}

void DestroySelectors() {
    // Has to run while the QApplication exists, and not during a wait, as WaitFor still holds the
    // window's pointer.
    gIn.reset();
    gOut.reset();
}

QString ChooseFileToRead() {
    // Returns a full path or kCancelAndExit, which the caller has to tell apart.
    return WaitFor(ExploreIn());
}

QString ChooseListFileToWrite() {
    ExploreOutWindow* window = ExploreOut();
    // The write window is shared with ChooseResultsFileToWrite, so options, kind and name are set
    // on each use. The empty name leaves OK disabled, and Open then puts the focus in the name
    // box.
    window->EnableKinds(false, false, true);
    window->ChooseKind(WriteKind::List);
    window->SetTempFileName(QString());
    return WaitFor(window);
}

QString ChooseResultsFileToWrite(const QString& proposedName) {
    ExploreOutWindow* window = ExploreOut();
    window->EnableKinds(true, false, false);
    window->ChooseKind(WriteKind::Csv);
    // Set after ChooseKind, which would otherwise give the proposal its own extension: "final.txt"
    // would turn into "final.csv".
    window->SetTempFileName(proposedName);
    return WaitFor(window);
}

}  // namespace kaq::competition
