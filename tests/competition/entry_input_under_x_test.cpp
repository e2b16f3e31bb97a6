// Clicks the X server delivers while a look-up box's completion list is open: the list closes on
// a click beside it, and the click must still reach the button it was aimed at, or the name typed
// is not added. Only a real display routes the click through the open list, so this runs on the
// competition_under_x entry's Xvfb and is skipped elsewhere.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QWindow>

#include "competition/fencer_entry_window.h"
#include "competition/name_format.h"
#include "competition_fixture.h"
#include "support/wait_for.h"
#include "support/x_input.h"

namespace kaq::competition::test {
namespace {

class EntryInputUnderX : public CompetitionTest {
protected:
    FencerEntryWindow* window = nullptr;

    void SetUp() override {
        if (const QString missing = kaq::test::XInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        CompetitionTest::SetUp();
        Sheets().ShowFencerEntry();
        window = EntryWindow();
        LookupLists& lists = Lookups();
        lists.FencerNames = {{"Smith", "John", ""}};
        lists.NameItems = {NameItem(lists.FencerNames[0])};
        window->Refresh();
    }
    void TearDown() override {
        if (window) DestroyEntryWindow();
        CompetitionTest::TearDown();
    }
};

TEST_F(EntryInputUnderX, AddTakesTheNameTypedWhileTheCompletionListIsOpen) {
    ASSERT_TRUE(kaq::test::WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    auto* name = window->findChild<QComboBox*>("cboName");
    auto* add = window->findChild<QPushButton*>("cmdAdd");
    ASSERT_TRUE(name && add);
    window->activateWindow();
    ASSERT_TRUE(kaq::test::XClick(name->lineEdit()));
    ASSERT_TRUE(kaq::test::WaitFor([&] { return name->lineEdit()->hasFocus(); }));
    ASSERT_TRUE(kaq::test::Xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(kaq::test::Xdotool({"type", "--delay", "20", "Smi"}));
    ASSERT_TRUE(kaq::test::WaitFor([&] { return name->lineEdit()->text() == "Smi"; }));
    QAbstractItemView* list = name->completer()->popup();
    ASSERT_TRUE(kaq::test::WaitFor([&] { return list->isVisible(); })) << "the completion list never opened";

    ASSERT_TRUE(kaq::test::XClick(add));
    EXPECT_TRUE(kaq::test::WaitFor([&] { return Entry().RowFilled(0); })) << "the click on Add was lost";
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace kaq::competition::test
