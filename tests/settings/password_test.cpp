#include <gtest/gtest.h>

#include <QLabel>

#include "weapon_fixture.h"

namespace kaq::settings::test {
namespace {

using PasswordTest = WeaponTest;

// Enter checks the typed password against the stored digest: exactly, letter case counting.
TEST_F(PasswordTest, EnterGrantsOnlyTheStoredPassword) {
    const struct {
        const char* typed;
        bool granted;
    } cases[] = {{"Touche10", true}, {"touche10", false}, {"TOUCHE10", false},
                 {"Touche1", false}, {"", false},         {"Touche10 ", false}};
    AccessPassword& pw = ThePassword();
    QStringList focus;
    QObject watcher;
    QObject::connect(&pw, &AccessPassword::focusRequested, &watcher, [&focus](const QString& c) { focus << c; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pw.Activate();
        focus.clear();
        pw.PasswordTyped(c.typed);
        pw.Check();
        EXPECT_TRUE(pw.AccessShown());
        EXPECT_EQ(pw.AccessText(), c.granted ? kAccessGranted : kAccessDenied);
        EXPECT_EQ(pw.NewEnabled(), c.granted);
        EXPECT_EQ(focus.contains("cmdDone"), c.granted);
    }
}

// An emptied box is no password, and no stored digest lets anything in.
TEST_F(PasswordTest, AnEmptiedBoxOrAMissingDigestNeverGrants) {
    AccessPassword& pw = ThePassword();
    pw.Activate();
    pw.PasswordTyped(kRightPassword);
    pw.PasswordTyped("");
    pw.Check();
    EXPECT_FALSE(pw.Granted());

    platform::AppSettings().Remove("Security", "Password");
    for (const QString& typed : {QString(), kRightPassword}) {
        pw.Activate();
        pw.PasswordTyped(typed);
        pw.Check();
        EXPECT_FALSE(pw.Granted()) << typed.toStdString();
    }
}

// Done counts a typed password without Enter; it always empties the window and withdraws access.
TEST_F(PasswordTest, DoneChecksAndUnlocksOnlyWithTheRightPassword) {
    for (const bool right : {false, true}) {
        AnswerPassword(right ? kRightPassword : "nope");
        EXPECT_EQ(TheWeaponParameters().TimingLocked(), !right);
        EXPECT_FALSE(ThePassword().Granted());
        EXPECT_TRUE(ThePassword().PasswordText().isEmpty());
        EXPECT_FALSE(ThePassword().AccessShown());
    }
    // Coming back to the front withdraws access and locks the timings again.
    ThePassword().Activate();
    ThePassword().PasswordTyped(kRightPassword);
    ThePassword().Check();
    ThePassword().Activate();
    EXPECT_FALSE(ThePassword().Granted());
    EXPECT_TRUE(ThePassword().PasswordText().isEmpty());
    EXPECT_TRUE(TheWeaponParameters().TimingLocked());
}

// A new password, typed twice alike, is saved to both stored values and to the digest the
// timings are saved with; from then on only it passes, and timings saved in the same run are
// taken at the next start.
TEST_F(PasswordTest, ANewPasswordReplacesTheOldOneEverywhere) {
    AccessPassword& pw = ThePassword();
    QStringList focus;
    QObject watcher;
    QObject::connect(&pw, &AccessPassword::focusRequested, &watcher, [&focus](const QString& c) { focus << c; });
    pw.Activate();
    pw.PasswordTyped(kRightPassword);
    pw.Check();
    pw.NewTyped("Epee-2");
    EXPECT_FALSE(pw.SaveEnabled());
    pw.ConfirmTyped("Epee-2");
    EXPECT_TRUE(pw.SaveEnabled());
    EXPECT_EQ(focus.last(), "cmdSavePW");
    pw.ConfirmTyped("Epee-3");
    EXPECT_FALSE(pw.SaveEnabled());
    pw.ConfirmTyped("Epee-2");
    pw.SaveClicked();
    EXPECT_TRUE(pw.ChangedShown());
    EXPECT_FALSE(pw.SaveEnabled());
    EXPECT_TRUE(pw.NewText().isEmpty());
    const QString digest = PasswordDigest("Epee-2");
    EXPECT_EQ(platform::AppSettings().Get("Security", "Password"), digest);
    EXPECT_EQ(platform::AppSettings().Get("Settings", "Password"), digest);
    EXPECT_EQ(engine::Defaults().SettingsPasswordDigest, digest);
    pw.Done();

    for (const auto& [typed, granted] : {std::pair{kRightPassword, false}, std::pair{QString("Epee-2"), true}}) {
        pw.Activate();
        pw.PasswordTyped(typed);
        pw.Check();
        EXPECT_EQ(pw.Granted(), granted) << typed.toStdString();
    }

    // Timings saved after the change are the ones the next start uses.
    engine::TimeDefaults().FoilLockoutMs = 310;
    TheWeaponParameters().SaveAllClicked();
    engine::TimeDefaults().FoilLockoutMs = 301;
    engine::LoadAccessPasswordDigest();
    engine::LoadStartUpDefaults();
    EXPECT_EQ(engine::TimeDefaults().FoilLockoutMs, 310);
}

TEST_F(PasswordTest, TheWindowShowsTheModel) {
    PasswordWindow* window = ThePasswordWindow();
    window->Open();
    auto* box = Control<QLineEdit>(window, "txtPW");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->maxLength(), 10);
    EXPECT_FALSE(Control<QLineEdit>(window, "txtNewPW")->isEnabled());
    EXPECT_FALSE(Control<QLabel>(window, "lblAccess")->isVisible());
    box->setText(kRightPassword);
    PressKey(box, Qt::Key_Return, "\r");
    EXPECT_TRUE(Control<QLabel>(window, "lblAccess")->isVisible());
    EXPECT_EQ(Control<QLabel>(window, "lblAccess")->text(), kAccessGranted);
    EXPECT_TRUE(Control<QLineEdit>(window, "txtNewPW")->isEnabled());
    EXPECT_TRUE(window->isVisible());
    Control<QPushButton>(window, "cmdDone")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(TheWeaponParameters().TimingLocked());
    EXPECT_TRUE(box->text().isEmpty());
}

}  // namespace
}  // namespace kaq::settings::test
