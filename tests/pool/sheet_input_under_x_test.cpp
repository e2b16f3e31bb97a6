// Input that the X server delivers while the pool sheet is being activated: the activation lets
// the windows repaint halfway, and a click read then must wait until the activation is over,
// or the sheet ends hidden with the board's input still given to it. Only a real display queues
// such input behind the program's back, so this runs on the pool_under_x entry's Xvfb and is
// skipped elsewhere.
#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include "pool/pool_sheet_window.h"
#include "pool_fixture.h"
#include "support/wait_for.h"
#include "support/x_input.h"

namespace kaq::pool::test {
namespace {

class SheetInputUnderX : public PoolTest {
protected:
    std::unique_ptr<PoolSheetWindow> window;

    void SetUp() override {
        if (const QString missing = kaq::test::XInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        PoolTest::SetUp();
        window = std::make_unique<PoolSheetWindow>(*sheet, Pool16Layout());
    }
    void TearDown() override {
        window.reset();
        PoolTest::TearDown();
    }
    // A click of the X server's own on the middle of `target`: it reaches this process as the
    // user's would, read by the next pass of events, not now.
    bool ClickLater(QWidget* target) {
        if (!kaq::test::XClick(target)) return false;
        // The connection's reader takes the events in meanwhile; none is handled.
        QThread::msleep(300);
        return true;
    }
};

TEST_F(SheetInputUnderX, AClickOnDoneDuringTheActivationActsOnceTheSheetIsUp) {
    StartPool(5);
    ASSERT_TRUE(kaq::test::WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    ASSERT_TRUE(BoardFocus().Flags.SheetOpen);
    auto* done = window->findChild<QPushButton*>("cmdDone");
    ASSERT_TRUE(done && done->isEnabled());

    ASSERT_TRUE(ClickLater(done));
    sheet->Activate();
    // The activation is whole before the click is read: the sheet is still up and has the input.
    EXPECT_TRUE(M().Visible);
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);

    // The click then closes it, and the sheet no longer holds the board's input.
    EXPECT_TRUE(kaq::test::WaitFor([&] { return !M().Visible; })) << "the click on Done was lost";
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace kaq::pool::test
