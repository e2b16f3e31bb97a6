#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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

TEST_F(SplashTest, ShrinksTowardsTheCentreWithoutResizingThePictureOnShow) {
    struct Case {
        double scale;  // the work area, in splash pictures
        int ticks;
    } cases[] = {{1.0, 45}, {2.0, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const WorkAreaTwips work{0, 0, int(6615 * c.scale), int(3315 * c.scale)};
        splash->Place(work);
        EXPECT_EQ(backdrop->size(), QSize(int(441 * c.scale), int(221 * c.scale)));
        QLabel* shown = backdrop->Splash1()->isVisible() ? backdrop->Splash1() : backdrop->Splash2();
        EXPECT_EQ(shown->geometry(), backdrop->rect());
        EXPECT_EQ(shown->pixmap().size(), QSize(441, 221));

        splash->Start();
        int ticks = 0;
        int lastWidth = shown->width();
        while (splash->AnimationTimer()->isActive() && ticks < 200) {
            splash->AnimationTick();
            ++ticks;
            QLabel* now = backdrop->Splash1()->isVisible() ? backdrop->Splash1() : backdrop->Splash2();
            QLabel* other = now == backdrop->Splash1() ? backdrop->Splash2() : backdrop->Splash1();
            ASSERT_NE(now, shown) << "the pictures take turns";
            ASSERT_FALSE(other->isVisible());
            // The one now shown was prepared before this step, smaller than the last one shown.
            ASSERT_LE(now->width(), lastWidth);
            EXPECT_NEAR(now->geometry().center().x(), backdrop->rect().center().x(), 1);
            EXPECT_NEAR(now->geometry().center().y(), backdrop->rect().center().y(), 1);
            shown = now;
            lastWidth = now->width();
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_FALSE(splash->Running());
        EXPECT_LT(splash->Zoom(), kSplashEndZoom);
    }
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

TEST_F(LayoutChooserTest, SplashWaitEndsWithinItsLimitAndHidesThePictures) {
    ChooseRez();
    QElapsedTimer waited;
    waited.start();
    WaitForSplash();
    EXPECT_LT(waited.elapsed(), 3500);
    EXPECT_FALSE(SplashRunning());
    EXPECT_FALSE(BackdropWindow()->Splash1()->isVisible());
    EXPECT_FALSE(BackdropWindow()->Splash2()->isVisible());

    ShowBackdrop(false);
    EXPECT_FALSE(BackdropWindow()->isVisible());
    ShowBackdrop(true);
    EXPECT_TRUE(BackdropWindow()->isVisible());
}

}  // namespace
}  // namespace kaq
