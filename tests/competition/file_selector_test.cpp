/*
 * Drives the windows for choosing a file to read and a file to write, partly through widgets found
 * by object name, and checks the result, file list, focus and buttons they leave. The tests start
 * with an empty temporary folder, fill it where needed and then call ChooseFolder, which makes a
 * window list the files; the kind chosen next narrows that list. OK or Cancel then sets the
 * result. The folder list fills in the background, so its test polls.
 */
#include "competition_fixture.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QDateTime>
#include <QFileSystemModel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>

namespace kaq::competition::test {
namespace {

class FileSelectors : public CompetitionTest {
protected:
    QTemporaryDir dir;
    QString folder;
    // Whole seconds, read once per test, so that files given the same age get exactly the same
    // time. Reading the clock for each file could set them a second apart.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());

    void SetUp() override {
        CompetitionTest::SetUp();
        folder = dir.path();
    }
    // A file of the folder, changed `minutesAgo` minutes before now.
    void Make(const QString& name, int minutesAgo) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The byte has to be written out before the time is set; a buffered write carried out on
        // closing would move the modification time to the present again.
        file.flush();
        ASSERT_TRUE(file.setFileTime(now.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    }
    // Names come in the order shown, so comparing them checks the order as well as the filter.
    static QStringList Listed(FileSelectorWindow* w) {
        QStringList names;
        auto* list = w->findChild<QListWidget*>("File1");
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    static QPushButton* Ok(FileSelectorWindow* w) { return w->findChild<QPushButton*>("cmdOK"); }
};

TEST_F(FileSelectors, CancelLeavesExactlyCancelAndExit) {
    for (FileSelectorWindow* w :
         {static_cast<FileSelectorWindow*>(ExploreIn()), static_cast<FileSelectorWindow*>(ExploreOut())}) {
        // Clearing first ensures that the value checked below comes from this Cancel click and is
        // not left over.
        w->ClearResult();
        w->Open();
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
        w->findChild<QPushButton*>("cmdCancel")->click();
        EXPECT_EQ(w->Result(), kCancelAndExit) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen) << "the window that opened it clears the flag";
        EXPECT_FALSE(MainAppTimerActive());
    }
}

TEST_F(FileSelectors, FiltersIgnoreLetterCase) {
    for (const char* name : {"a.TVL", "b.tvl", "c.Pfti", "d.txt", "e.pfti"}) Make(name, 5);
    ExploreInWindow* in = ExploreIn();
    ASSERT_TRUE(in->ChooseFolder(folder));
    in->ChooseKind(ReadKind::Lists);
    EXPECT_EQ(Listed(in), (QStringList{"a.TVL", "b.tvl"}));
    in->ChooseKind(ReadKind::PoolFiles);
    EXPECT_EQ(Listed(in), (QStringList{"c.Pfti", "e.pfti"}));
    in->ChooseKind(ReadKind::Both);
    EXPECT_EQ(Listed(in), (QStringList{"a.TVL", "b.tvl", "c.Pfti", "e.pfti"}));
    EXPECT_TRUE(in->findChild<QRadioButton*>("optTVLorFT")->isChecked());
}

TEST_F(FileSelectors, TheNewestFileIsChosenTheFirstOfEqualTimes) {
    Make("a.tvl", 30);
    Make("b.tvl", 10);
    Make("c.tvl", 10);
    Make("d.tvl", 20);
    ExploreInWindow* in = ExploreIn();
    ASSERT_TRUE(in->ChooseFolder(folder));
    in->ChooseKind(ReadKind::Lists);
    // The list is a, b, c, d. Both b and c were changed 10 minutes ago, the newest time, and b at
    // index 1 comes first.
    ASSERT_EQ(in->Files().Selected(), 1);
    EXPECT_EQ(in->findChild<QListWidget*>("File1")->currentItem()->text(), "b.tvl");
    Ok(in)->click();
    EXPECT_EQ(in->Result(), folder + "/b.tvl");
}

TEST_F(FileSelectors, OkWaitsForAFile) {
    ExploreInWindow* in = ExploreIn();
    ASSERT_TRUE(in->ChooseFolder(folder));
    EXPECT_FALSE(Ok(in)->isEnabled()) << "an empty folder";
    Ok(in)->click();
    EXPECT_TRUE(in->Result().isEmpty());
    Make("a.tvl", 1);
    // The file was made after the folder was first read, so the same folder is chosen again to
    // have it read afresh.
    ASSERT_TRUE(in->ChooseFolder(folder));
    EXPECT_TRUE(Ok(in)->isEnabled());

    ExploreOutWindow* out = ExploreOut();
    out->SetTempFileName("");
    EXPECT_FALSE(Ok(out)->isEnabled());
    out->SetTempFileName("  ");
    EXPECT_FALSE(Ok(out)->isEnabled());
    out->SetTempFileName("list");
    EXPECT_TRUE(Ok(out)->isEnabled());
}

TEST_F(FileSelectors, WithNothingToChooseTheFocusIsWhereTheChoiceIsMade) {
    ExploreOutWindow* out = ExploreOut();
    out->SetTempFileName("");
    out->Open();
    EXPECT_EQ(out->focusWidget(), out->findChild<QLineEdit*>("txtTempFileName"));
    // Hidden and opened again so that the second Open places the focus anew: an empty name sends
    // it to the name field, a ready name to OK.
    out->hide();
    out->SetTempFileName("list.tvl");
    out->Open();
    EXPECT_EQ(out->focusWidget(), Ok(out));

    ExploreInWindow* in = ExploreIn();
    ASSERT_TRUE(in->ChooseFolder(folder));
    in->Open();
    EXPECT_EQ(in->focusWidget(), in->findChild<QListWidget*>("File1")) << "an empty folder";
}

TEST_F(FileSelectors, TheWritingOptionsSwapFilterAndExtension) {
    for (const char* name : {"r.csv", "r.PFTE", "r.tvl"}) Make(name, 1);
    ExploreOutWindow* out = ExploreOut();
    out->EnableKinds(true, true, true);
    ASSERT_TRUE(out->ChooseFolder(folder));
    out->SetTempFileName("Strip_1_Pool_Results.csv");
    // Changing the kind replaces the ending and keeps the rest of the name: .csv becomes .pfte and
    // later .csv again. The filter follows the same choice.
    out->ChooseKind(WriteKind::PoolResults);
    EXPECT_EQ(out->TempFileName(), "Strip_1_Pool_Results.pfte");
    EXPECT_EQ(Listed(out), QStringList{"r.PFTE"});
    out->ChooseKind(WriteKind::Csv);
    EXPECT_EQ(out->TempFileName(), "Strip_1_Pool_Results.csv");
    EXPECT_EQ(Listed(out), QStringList{"r.csv"});
    // A name without an ending has nothing to replace, so the ending of the kind is added.
    out->SetTempFileName("plain");
    out->ChooseKind(WriteKind::List);
    EXPECT_EQ(out->TempFileName(), "plain.tvl");
    Ok(out)->click();
    EXPECT_EQ(out->Result(), folder + "/plain.tvl");
}

TEST_F(FileSelectors, AnotherFolderEmptiesTheReadChoiceButKeepsTheNameToWrite) {
    QDir(folder).mkdir("sub");
    ExploreInWindow* in = ExploreIn();
    ExploreOutWindow* out = ExploreOut();
    ASSERT_TRUE(in->ChooseFolder(folder));
    in->findChild<QLineEdit*>("txtLoadFile")->setText("chosen");
    ASSERT_TRUE(in->ChooseFolder(folder + "/sub"));
    EXPECT_TRUE(in->Result().isEmpty());
    out->SetTempFileName("keep.tvl");
    ASSERT_TRUE(out->ChooseFolder(folder + "/sub"));
    EXPECT_EQ(out->TempFileName(), "keep.tvl");

    // A folder that does not exist is refused, and the window stays at sub, the last one accepted.
    EXPECT_FALSE(in->ChooseFolder(folder + "/missing"));
    EXPECT_EQ(in->Files().Folder(), QDir::cleanPath(folder + "/sub"));
    in->GoHome();
    EXPECT_EQ(in->Files().Folder(), QDir::cleanPath(DataFolderPath()));
}

TEST_F(FileSelectors, TheFolderListOpensAtTheFolderShown) {
    ExploreInWindow* in = ExploreIn();
    ASSERT_TRUE(in->ChooseFolder(folder));
    in->Open();
    auto* tree = in->findChild<QTreeView*>("Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    // The folders are read in the background.
    auto opened = [&] {
        const QModelIndex current = tree->currentIndex();
        if (model->filePath(current) != QDir::cleanPath(folder)) return false;
        // Being current is not enough: under a closed ancestor the folder would not be visible, so
        // the whole chain up to the root must be expanded.
        for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
            if (!tree->isExpanded(up)) return false;
        return true;
    };
    EXPECT_TRUE(kaq::test::WaitFor(opened)) << model->filePath(tree->currentIndex()).toStdString();
}

TEST_F(FileSelectors, WhileTheFileListHasTheFocusTheRemoteMovesInIt) {
    Make("a.tvl", 1);
    ExploreInWindow* in = ExploreIn();
    in->Open();
    ASSERT_TRUE(in->ChooseFolder(folder));
    // Keyboard focus belongs to the active window, so the window is activated first, and pending
    // events are handled before asking where the focus is.
    QApplication::setActiveWindow(in);
    in->findChild<QListWidget*>("File1")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(Sheets().FileListFocused());
    Ok(in)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(Sheets().FileListFocused());
}

TEST_F(FileSelectors, TheRemotesFileTypeKeyStepsThroughTheThreeOptions) {
    ExploreInWindow* in = ExploreIn();
    in->ChooseKind(ReadKind::Both);
    // Collects each button found checked after a step, so two checked at once would add a name and
    // fail the comparison. Starting from the third option, the first step wraps round to optTVL
    // and the third returns to the start.
    std::vector<QString> checked;
    for (int step = 0; step < 3; ++step) {
        Sheets().StepFileTypes();
        for (const char* name : {"optTVL", "OptFT", "optTVLorFT"})
            if (in->findChild<QRadioButton*>(name)->isChecked()) checked.push_back(name);
    }
    EXPECT_EQ(checked, std::vector<QString>({"optTVL", "OptFT", "optTVLorFT"}));
    EXPECT_EQ(in->Kind(), ReadKind::Both);
}

}  // namespace
}  // namespace kaq::competition::test
