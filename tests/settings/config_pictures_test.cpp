// The configuration screen's ways into the picture sources, the picture sync and the
// weapon-parameter window.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "engine/bout_data.h"
#include "settings/config_window.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/settings_fixture.h"
#include "settings/weapon_parameters_window.h"
#include "support/wait_for.h"

namespace kaq::settings::test {
namespace {

class ConfigPicturesTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TRUE(lan.isValid());
        for (const char* sub : {"Fencer_Images", "Club_Logos"}) ASSERT_TRUE(QDir(lan.path()).mkdir(sub));
        PictureSources& s = ThePictureSources();
        s.Values.LocalLAN = lan.path() + '/';
        s.Values.UseLAN = true;
    }
    void TearDown() override {
        DestroyWeaponParametersWindow();
        SettingsTest::TearDown();
    }
    static bool PicturesSettle() {
        return kaq::test::WaitFor([] { return PictureWork().Idle(); }, kaq::test::kPatienceMs, 0);
    }
    QTemporaryDir lan;
};

// Each time the screen comes up it checks the picture sources, and the competitor set-up
// points the sync's lists at what the check found.
TEST_F(ConfigPicturesTest, TheScreenChecksThePicturesAndTheCompetitorSetUpActivatesTheSync) {
    TheConfigScreen().Show();
    ASSERT_TRUE(PicturesSettle());
    EXPECT_EQ(ThePictureSources().LanLamp(), SourceLamp::Green);
    EXPECT_TRUE(ThePictureSync().LanImageFolder.isEmpty());

    TheConfigScreen().SetupFencersClicked();
    ASSERT_TRUE(PicturesSettle());
    EXPECT_EQ(ThePictureSync().LanImageFolder, lan.path() + "/Fencer_Images");
    EXPECT_EQ(ThePictureSync().LanLogoFolder, lan.path() + "/Club_Logos");
}

// "Check New FTP Data" runs the sync 5 s later.
TEST_F(ConfigPicturesTest, CheckNewFtpDataAsksForTheSync) {
    int runs = 0;
    QObject counter;
    QObject::connect(&ThePictureSync(), &PictureSync::finished, &counter, [&runs] { ++runs; });
    TheConfigScreen().RefreshGFXClicked();
    EXPECT_TRUE(ThePictureSync().RunRequested());
    Advance(4999);
    EXPECT_TRUE(ThePictureSync().RunRequested());
    Advance(1);
    ASSERT_TRUE(PicturesSettle());
    EXPECT_EQ(runs, 1);
}

// The timing button opens the weapon parameters only while the clock is halted.
TEST_F(ConfigPicturesTest, TheTimingButtonOpensTheWeaponParametersWhileHalted) {
    for (const bool halted : {false, true}) {
        engine::Clock().ClockHalted = halted;
        TheConfigScreen().Show();
        TheConfigScreen().TimingConfigClicked();
        EXPECT_EQ(TheWeaponParametersWindow()->isVisible(), halted);
        EXPECT_EQ(BoardFocus().Flags.TimeDefaultsOpen, halted);
        EXPECT_FALSE(TheConfigScreen().Visible());
    }
}

// Enter on a box of the panel switches it through the picture sources, and the panel shows it.
TEST_F(ConfigPicturesTest, EnterOnAPanelBoxSwitchesThePictureSource) {
    ConfigWindow* window = TheConfigWindow();
    TheConfigScreen().Show();
    TheConfigScreen().ShowFTPInfoClicked();
    auto* loose = window->findChild<QCheckBox*>(QStringLiteral("chkLooseMatch"));
    auto* tight = window->findChild<QCheckBox*>(QStringLiteral("chkTightMatch"));
    ASSERT_TRUE(loose && tight);
    TheConfigScreen().KeyDown(13, QStringLiteral("chkLooseMatch"));
    EXPECT_TRUE(ThePictureSources().Values.LooseMatch);
    EXPECT_TRUE(loose->isChecked());
    EXPECT_FALSE(tight->isChecked());
    TheConfigScreen().KeyDown(13, QStringLiteral("chkDeleteOldFile"));
    EXPECT_FALSE(ThePictureSources().Values.DeleteOldFile);
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("chkDeleteOldFile"))->isChecked());
}

}  // namespace
}  // namespace kaq::settings::test
