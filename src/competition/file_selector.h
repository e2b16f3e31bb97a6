#pragma once
#include <QString>
#include <QStringList>

#include "core/dialog.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;

// The two file selectors, frmExploreIn (a file to read) and frmExploreOut (a file to write):
// a drive list, a folder list and a file list filtered by option buttons, starting in the data
// folder. They neither open nor write the file: they leave the chosen full path, or
// "CancelAndExit", in their result box, and the caller, which keeps scoring while it waits,
// does the rest. Made hidden at start-up and kept for the run, so the option, folder and filter
// stay as they were between uses.
namespace kaq::competition {

inline const QString kCancelAndExit = QStringLiteral("CancelAndExit");

// The files of one folder that match the patterns (compared without letter case), in list
// order (by name, letter case aside), and the one selected.
class FileListModel {
public:
    // False when the folder cannot be read; the previous folder then stays.
    bool SetFolder(const QString& folder);
    const QString& Folder() const { return folder_; }
    void SetPatterns(const QStringList& patterns);
    const QStringList& Patterns() const { return patterns_; }
    // Lists the folder again.
    void Refresh();
    const QStringList& Files() const { return files_; }
    int Selected() const { return selected_; }
    void Select(int index);  // -1: none
    // The most recently changed file; of equal times the first in the list. None in an empty list.
    void SelectNewest();
    // The folder and the file name joined.
    QString PathOf(const QString& fileName) const;

private:
    QString folder_;
    QStringList patterns_;
    QStringList files_;
    int selected_ = -1;
};

// What the reading selector lists: optTVL, OptFT, optTVLorFT.
enum class ReadKind { Lists, PoolFiles, Both };
// What the writing selector writes: optCSV, OptFT, optTVL.
enum class WriteKind { Csv, PoolResults, List };

// The part both windows share: drives, folders, files, Home, OK and Cancel.
class FileSelectorWindow : public KaqDialog {
    Q_OBJECT
public:
    // The result box: the chosen path, "CancelAndExit", or empty while undecided.
    virtual QString Result() const = 0;
    virtual void ClearResult() = 0;
    // The activation: SheetOpen set, above the other windows, the lists read again, the focus on
    // OK. The pointer is not moved.
    void Open();

    FileListModel& Files() { return files_; }
    // The folder list moves there; false (and the folder as it was) when it cannot be read.
    bool ChooseFolder(const QString& folder);
    // Drive list entry `index`: the data folder, then each mounted volume.
    bool ChooseDrive(int index);
    void GoHome();
    // The file list has the focus.
    bool FileListFocused() const { return fileListFocused_; }
    void Cancel();

protected:
    FileSelectorWindow(const QString& objectName, const QString& captionStart);
    // Builds the common controls; the options and the boxes of each window go into `extra`.
    void Build(QWidget* options, QWidget* boxes);
    // The file list shows the model again; the OK button follows the choice.
    void ShowFiles();
    // The folder list opens at the folder shown.
    void ShowFolderInTree();
    // The window's own part of the activation, before the lists are shown.
    virtual void Activated() {}
    virtual void FolderChanged() {}
    virtual bool OkAllowed() const = 0;
    // Where the operator makes the choice OK waits for: the file list, or the name to write.
    virtual QWidget* ChoicePlace() const = 0;
    virtual void Ok() = 0;
    virtual void FileClicked(const QString& /*name*/) {}
    virtual void FileDoubleClicked(const QString& name) = 0;
    // Answers with `result` and hides: the keys pressed meanwhile are discarded.
    virtual void Answer(const QString& result) = 0;
    void UpdateOk();
    bool keyPreview(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    FileListModel files_;
    QComboBox* Drive1_ = nullptr;
    QTreeView* Dir1_ = nullptr;
    QListWidget* File1_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdDirHome_ = nullptr;
    QFileSystemModel* folders_ = nullptr;

private:
    void ShowDriveCaption();
    void FillDrives();
    QString captionStart_;
    bool fileListFocused_ = false;
};

class ExploreInWindow final : public FileSelectorWindow {
    Q_OBJECT
public:
    ExploreInWindow();
    QString Result() const override;
    void ClearResult() override;
    ReadKind Kind() const { return kind_; }
    // The option's click: its filter, the newest file selected, the focus on OK.
    void ChooseKind(ReadKind kind);

protected:
    void Activated() override;
    void FolderChanged() override;
    bool OkAllowed() const override;
    QWidget* ChoicePlace() const override;
    void Ok() override;
    void FileDoubleClicked(const QString& name) override;
    void Answer(const QString& result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter();
    ReadKind kind_ = ReadKind::Both;
    QRadioButton* optTVL_ = nullptr;
    QRadioButton* OptFT_ = nullptr;
    QRadioButton* optTVLorFT_ = nullptr;
    QLineEdit* txtLoadFile_ = nullptr;
};

class ExploreOutWindow final : public FileSelectorWindow {
    Q_OBJECT
public:
    ExploreOutWindow();
    QString Result() const override;
    void ClearResult() override;
    WriteKind Kind() const { return kind_; }
    // The option's click: its filter, and the proposed name takes its extension.
    void ChooseKind(WriteKind kind);
    // Which kinds the caller offers.
    void EnableKinds(bool csv, bool poolResults, bool list);
    QString TempFileName() const;
    void SetTempFileName(const QString& name);

protected:
    bool OkAllowed() const override;
    QWidget* ChoicePlace() const override;
    void Ok() override;
    void FileClicked(const QString& name) override;
    void FileDoubleClicked(const QString& name) override;
    void Answer(const QString& result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WriteKind kind_ = WriteKind::List;
    QRadioButton* optCSV_ = nullptr;
    QRadioButton* OptFT_ = nullptr;
    QRadioButton* optTVL_ = nullptr;
    QLineEdit* txtTempFileName_ = nullptr;
    QLineEdit* txtSaveFile_ = nullptr;
};

// The selectors of this run, made on first use.
ExploreInWindow* ExploreIn();
ExploreOutWindow* ExploreOut();
// Whether they have been made (they are not made just to be asked about).
bool SelectorsMade();
void DestroySelectors();

// Shows frmExploreIn and waits, scoring on, for the operator's choice: the full path of the
// file, or "CancelAndExit".
QString ChooseFileToRead();
// Shows frmExploreOut for a competitor list (only the list option offered, no name proposed)
// and waits the same way.
QString ChooseListFileToWrite();
// Shows frmExploreOut for a comma-separated results file proposing `proposedName` (only the CSV
// option offered) and waits the same way.
QString ChooseResultsFileToWrite(const QString& proposedName);

}  // namespace kaq::competition
