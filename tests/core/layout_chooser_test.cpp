#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/board_window.h"
#include "core/common_services.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/layout_chooser.h"
#include "core/reset_all.h"
#include "core/splash_backdrop.h"
#include "dialog_test_support.h"
#include "platform/key_state.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

using test::Child;

QWidget* Picker() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ManualRez" && w->isVisible()) return w;
    return nullptr;
}

// A board window whose layouts are plain widgets named after the layout, each one noted.
class ChooserBoard final : public BoardWindow {
public:
    QWidget* CreateScoreboard(const QString& name) override {
        created.push_back(name);
        board = std::make_unique<QWidget>();
        board->setObjectName(name);
        return board.get();
    }
    std::vector<QString> created;
    std::unique_ptr<QWidget> board;
};

class LayoutChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ResetLayoutChooser();
        platform::Keys().Clear();
        QDir(DataFolderPath()).removeRecursively();
        ChooserEnvironment().ShiftHeld = [this] { return shift; };
        ChooserEnvironment().ScreenSize = [] { return QSize(1366, 768); };
    }
    void TearDown() override {
        ResetLayoutChooser();
        QDir(DataFolderPath()).removeRecursively();
    }

    // Runs the choice with Shift held; `answer` acts on the picker once it is up.
    void ChooseWithPicker(std::function<void(QWidget* picker)> answer) {
        shift = true;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QWidget* picker = Picker();
            ASSERT_NE(picker, nullptr);
            answered = true;
            answer(picker);
        });
        ChooseRez();
        EXPECT_TRUE(answered);
        EXPECT_EQ(Picker(), nullptr);
        shift = false;
    }

    static void Save(const QByteArray& bytes) {
        QDir().mkpath(DataFolderPath());
        QFile file(RezDefaultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Saved() {
        QFile file(RezDefaultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The next start, without Shift.
    QString NextStart() {
        ResetLayoutChooser();
        ChooserEnvironment().ShiftHeld = [] { return false; };
        ChooserEnvironment().ScreenSize = [] { return QSize(1366, 768); };
        ChooseRez();
        return LayoutChoice().LayoutName;
    }

    bool shift = false;
    ChooserBoard boardWindow;
    ScopedProvider<BoardWindow> installed{&boardWindow};
    std::vector<QString>& created = boardWindow.created;
};

TEST_F(LayoutChooserTest, SavedChoiceCreatesAndShowsThatBoardOnce) {
    Save("\"T1600x900\"\r\n");
    ChooseRez();
    ASSERT_EQ(created, std::vector<QString>{"DERIZ1600x900T"});
    EXPECT_TRUE(boardWindow.board->isVisible());
    EXPECT_EQ(LayoutChoice().RezWidth, 1600);
    EXPECT_EQ(LayoutChoice().RezHeight, 900);
    EXPECT_TRUE(LayoutChoice().RezTablet);
    EXPECT_EQ(Saved(), QByteArray("\"T1600x900\"\r\n"));  // reading never touches it

    // The backdrop covers the work area behind the board.
    ASSERT_NE(BackdropWindow(), nullptr);
    EXPECT_TRUE(BackdropWindow()->isVisible());
    EXPECT_EQ(BackdropWindow()->geometry(), platform::WorkArea());

    // The choice is made once per run.
    ChooseRez();
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(LayoutChooserTest, ALayoutGivenBeforehandIsShownWithoutAskingOrSplash) {
    Save("\"T1600x900\"\r\n");
    shift = true;
    UseLayout("DERIZ1024x768");
    ChooseRez();
    EXPECT_EQ(created, std::vector<QString>{"DERIZ1024x768"});
    EXPECT_TRUE(boardWindow.board->isVisible());
    EXPECT_EQ(Picker(), nullptr);
    EXPECT_EQ(BackdropWindow(), nullptr);
    EXPECT_EQ(SplashAnimation(), nullptr);

    // Forgotten at a fresh start: the machine and the saved choice decide again.
    ResetLayoutChooser();
    EXPECT_EQ(NextStart(), "DERIZ1600x900T");
}

TEST_F(LayoutChooserTest, MalformedSavedChoiceFallsBackToTheScreen) {
    Save("\"wide1600by900\"\r\n");
    ChooseRez();
    EXPECT_EQ(created, std::vector<QString>{"DERIZ1360x768"});
    EXPECT_EQ(LayoutChoice().RezWidth, 1366);
    EXPECT_FALSE(LayoutChoice().RezChosen);
}

TEST_F(LayoutChooserTest, WithoutAScoreboardTheChoiceIsStillMade) {
    ScopedProvider<BoardWindow> none{nullptr};
    ChooseRez();
    EXPECT_EQ(LayoutChoice().LayoutName, "DERIZ1360x768");
}

TEST_F(LayoutChooserTest, PickerOpensOnAutomaticWithTheBoxUnticked) {
    ChooseWithPicker([](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), "Manual Resolution");
        EXPECT_EQ(picker->focusWidget(), Child(picker, "Command1"));
        EXPECT_EQ(Child<QPushButton>(picker, "Command1")->text(), "Automatic");
        EXPECT_EQ(Child<QPushButton>(picker, "Command3T")->text(), "1600x900");
        auto* box = Child<QCheckBox>(picker, "chkUseAsDefault");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->text(), "Use this choice as the Default selection.");
        // Enter answers with the focused button.
        test::SendKey(picker, Qt::Key_Return);
    });
    EXPECT_EQ(created, std::vector<QString>{"DERIZ1360x768"});
    EXPECT_TRUE(LayoutChoice().RezChosen);
}

TEST_F(LayoutChooserTest, PickerAnswers) {
    struct Case {
        const char* what;
        const char* button;  // null: the picker's frame is closed
        bool keep;
        const char* layout;
        QByteArray saved;  // RezDefault.kaq afterwards
        const char* next;  // the next start without Shift
    } cases[] = {
        {"tablet kept", "Command3T", true, "DERIZ1600x900T", "\"T1600x900\"\r\n", "DERIZ1600x900T"},
        {"size kept", "Command4n", true, "DERIZ1280x1024", "\"1280x1024\"\r\n", "DERIZ1280x1024"},
        {"size for this run only", "Command6w", false, "DERIZ1920x1080", "<missing>", "DERIZ1360x768"},
        {"automatic kept", "Command1", true, "DERIZ1360x768", "\"\"\r\n", "DERIZ1360x768"},
        {"automatic forgets", "Command1", false, "DERIZ1360x768", "<missing>", "DERIZ1360x768"},
        {"frame closed", nullptr, false, "DERIZ1360x768", "<missing>", "DERIZ1360x768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLayoutChooser();
        ChooserEnvironment().ShiftHeld = [this] { return shift; };
        ChooserEnvironment().ScreenSize = [] { return QSize(1366, 768); };
        created.clear();
        Save("\"1024x600\"\r\n");  // an earlier choice
        ChooseWithPicker([&c](QWidget* picker) {
            Child<QCheckBox>(picker, "chkUseAsDefault")->setChecked(c.keep);
            if (c.button)
                Child<QPushButton>(picker, c.button)->click();
            else
                picker->close();
        });
        EXPECT_EQ(created, std::vector<QString>{c.layout});
        EXPECT_EQ(Saved(), c.saved);
        EXPECT_EQ(NextStart(), c.next);
    }
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        backdrop = std::make_unique<Backdrop>();
        splash = new Splash(backdrop.get());
    }
    std::unique_ptr<Backdrop> backdrop;
    Splash* splash;
};

QLabel* ShownOf(Backdrop& backdrop) {
    return backdrop.Splash1()->isVisible() ? backdrop.Splash1() : backdrop.Splash2();
}

// The splash fits the work area (the smaller of the two scales), then every step shows the copy
// prepared before it and prepares the other one 5 % smaller, until the scale is below 0.1.
TEST_F(SplashTest, ShrinksTowardsTheCentreWithoutResizingThePictureOnShow) {
    struct Case {
        const char* what;
        QSize picture;  // pixels
        QRect work;     // pixels
        int ticks;      // the step that ends the shrinking
    } cases[] = {
        {"work area of the picture's size", {441, 221}, {0, 0, 441, 221}, 45},
        {"twice the picture's size", {441, 221}, {0, 0, 882, 442}, 59},
        {"another picture, twice its size", {200, 100}, {0, 0, 400, 200}, 59},
        {"smaller than the picture", {441, 221}, {0, 0, 220, 110}, 32},
        {"too low for the picture's width", {441, 221}, {30, 20, 441, 150}, 38},
        {"a 3840 x 2160 screen", {441, 221}, {0, 0, 3840, 2160}, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (QLabel* copy : {backdrop->Splash1(), backdrop->Splash2()}) copy->setPixmap(QPixmap(c.picture));
        const auto twips = [](int px) { return px * platform::kTwipsPerPixel; };
        splash->Place({twips(c.work.x()), twips(c.work.y()), twips(c.work.width()), twips(c.work.height())});
        EXPECT_EQ(backdrop->geometry(), c.work);
        QLabel* shown = ShownOf(*backdrop);
        const double fit =
            std::min(double(c.work.width()) / c.picture.width(), double(c.work.height()) / c.picture.height());
        EXPECT_NEAR(shown->width(), c.picture.width() * fit, 1);
        EXPECT_NEAR(shown->height(), c.picture.height() * fit, 1);

        splash->Start();
        int ticks = 0;
        while (splash->AnimationTimer()->isActive() && ticks < 200) {
            QLabel* hidden = shown == backdrop->Splash1() ? backdrop->Splash2() : backdrop->Splash1();
            const QRect prepared = hidden->geometry();
            const int lastWidth = shown->width();
            splash->AnimationTick();
            ++ticks;
            // The pictures take turns: the one prepared before this step shows, untouched.
            ASSERT_TRUE(hidden->isVisible());
            ASSERT_FALSE(shown->isVisible());
            ASSERT_EQ(hidden->geometry(), prepared);
            ASSERT_LE(hidden->width(), lastWidth);
            EXPECT_NEAR(hidden->geometry().center().x(), backdrop->rect().center().x(), 1);
            EXPECT_NEAR(hidden->geometry().center().y(), backdrop->rect().center().y(), 1);
            shown = hidden;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_FALSE(splash->Running());
        EXPECT_LT(splash->Zoom(), kSplashEndZoom);
    }
}

// A scale the shrinking needs more than 3 s for: the wait ends at 3 s, the shrinking runs on.
TEST_F(SplashTest, TheWaitEndsAfterThreeSecondsAtTheLatest) {
    for (QLabel* copy : {backdrop->Splash1(), backdrop->Splash2()}) copy->setPixmap(QPixmap(10, 5));
    splash->Place({0, 0, 3840 * platform::kTwipsPerPixel, 2160 * platform::kTwipsPerPixel});  // 161 steps
    QElapsedTimer waited;
    waited.start();
    splash->Start();
    while (splash->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_GE(waited.elapsed(), 2990);
    // The shrinking still running shows the wait ended on its own limit, not with the shrinking
    // (a busy machine only makes the shrinking later).
    EXPECT_TRUE(splash->AnimationTimer()->isActive());
    EXPECT_GT(splash->Zoom(), kSplashEndZoom);
    splash->Finish();
    EXPECT_FALSE(splash->AnimationTimer()->isActive());
    EXPECT_FALSE(backdrop->Splash1()->isVisibleTo(backdrop.get()));
    EXPECT_FALSE(backdrop->Splash2()->isVisibleTo(backdrop.get()));
}

// A wait that ended at its limit, before the shrinking's end, finished the splash: a later wait
// does not bring it back.
TEST_F(SplashTest, ASplashFinishedBeforeItsEndIsNotStartedAgain) {
    splash->Place({0, 0, 6615, 3315});
    splash->Start();
    splash->AnimationTick();
    ASSERT_TRUE(splash->Running());
    splash->Finish();
    splash->Start();
    EXPECT_FALSE(splash->Running());
    EXPECT_FALSE(splash->OnShow());
    EXPECT_FALSE(backdrop->Splash1()->isVisibleTo(backdrop.get()));
    EXPECT_FALSE(backdrop->Splash2()->isVisibleTo(backdrop.get()));
}

TEST_F(SplashTest, VisiblePictureKeepsItsGeometryThroughAStep) {
    splash->Place({0, 0, 6615, 3315});
    for (int step = 0; step < 10; ++step) {
        QLabel* before = backdrop->Splash1()->isVisible() ? backdrop->Splash1() : backdrop->Splash2();
        QLabel* hidden = before == backdrop->Splash1() ? backdrop->Splash2() : backdrop->Splash1();
        const QRect prepared = hidden->geometry();
        splash->AnimationTick();
        EXPECT_TRUE(hidden->isVisible());
        EXPECT_EQ(hidden->geometry(), prepared) << "resized while on show, step " << step;
    }
}

// The wait brings the splash in front of the board, lets events run pass by pass (waiting for
// each, never spinning), and ends with the pictures hidden; only then does the "Black
// Background" choice, given while the splash was up, decide whether the backdrop stays.
TEST_F(LayoutChooserTest, SplashWaitEndsWithinItsLimitThenTheBackdropFollowsTheChoice) {
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "black background" : "no black background");
        ResetLayoutChooser();
        ChooserEnvironment().ShiftHeld = [] { return false; };
        ChooseRez();
        ShowBackdrop(black);
        EXPECT_TRUE(BackdropWindow()->isVisible()) << "the splash is up";
        EXPECT_TRUE(SplashAnimation()->OnShow());

        int passes = 0;
        bool shownInWait = false;
        WaitForSplash([&] {
            ++passes;
            shownInWait = shownInWait || (BackdropWindow()->isVisible() && SplashRunning());
        });
        EXPECT_TRUE(shownInWait);
        EXPECT_GT(SplashAnimation()->Ticks(), 0);
        EXPECT_GT(passes, 0);
        EXPECT_LT(passes, 1000) << "a pass waits for its event";
        EXPECT_FALSE(SplashRunning());
        EXPECT_FALSE(SplashAnimation()->OnShow());
        EXPECT_FALSE(BackdropWindow()->Splash1()->isVisibleTo(BackdropWindow()));
        EXPECT_FALSE(BackdropWindow()->Splash2()->isVisibleTo(BackdropWindow()));
        EXPECT_EQ(BackdropWindow()->isVisible(), black);

        // Later choices apply at once, and the splash is not shown again.
        ShowBackdrop(!black);
        EXPECT_EQ(BackdropWindow()->isVisible(), !black);
        const int ticks = SplashAnimation()->Ticks();
        WaitForSplash();
        EXPECT_EQ(SplashAnimation()->Ticks(), ticks);
        EXPECT_EQ(BackdropWindow()->isVisible(), !black);
    }
}

}  // namespace
}  // namespace kaq
