/*
 * Puts the settings, the data folder and the stored password into a known state around each test
 * of the weapon-parameter and password windows, and offers helpers that drive them as an operator
 * would. SetUp resets first and fills in afterwards, and TearDown destroys both windows before it
 * resets again. Tests then act through controls looked up by name, key events or the window
 * objects, and read the outcome from the engine's state and the neighbours' log.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cipher/blowfish.h"
#include "core/data_folder.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/settings_files.h"
#include "engine/bout_data.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "platform/settings_store.h"
#include "settings/password.h"
#include "settings/password_window.h"
#include "settings/reset_all.h"
#include "settings/weapon_parameters.h"
#include "settings/weapon_parameters_window.h"
#include "support/call_log.h"
#include "support/recording_neighbours.h"

namespace kaq::settings::test {

// Case counts: a test uses the same word with a small t as the wrong password.
inline const QString kRightPassword = QStringLiteral("Touche10");

// The weapon-parameter and password windows from a fresh start: the data folder made, the
// start-up lists filled, the FIE timings in the lists, the access password "Touche10" stored
// and recording neighbours installed.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        cipher::UseStoredValueKey();
        SetUpDataFolder();
        engine::Defaults().DataPath = Paths().DataPath;
        auto& lists = engine::StartUpFiles().ChoiceLists;
        lists["cboFoilBlockTime"] = {"275", "301", "325"};
        lists["cboResetDelay"] = {"2", "3", "4", "5"};
        lists["cboMaxScorePool"] = {"1", "5", "10", "15"};
        lists["cboDefaultWeapon"] = {"Foil", "Epee", "Saber"};
        engine::SetFIETimings();
        // Only the digest is kept, both in the settings store and in the live defaults.
        platform::AppSettings().Set("Security", "Password", PasswordDigest(kRightPassword));
        engine::Defaults().SettingsPasswordDigest = PasswordDigest(kRightPassword);
        // Stopped here so that a test finding the timer active knows its own actions started it.
        StopMainAppTimer();
    }
    void TearDown() override {
        DestroyPasswordWindow();
        DestroyWeaponParametersWindow();
        ResetAll();
        StopMainAppTimer();
    }

    // The access-password window's answer to `password`, as typed and then Done.
    static void AnswerPassword(const QString& password) {
        AccessPassword& pw = ThePassword();
        pw.Activate();
        pw.PasswordTyped(password);
        pw.Done();
    }

    template <typename T>
    static T* Control(QWidget* window, const char* name) {
        // The name must equal the control's object name and T its class; a miss is reported with
        // the name and gives nullptr.
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void PressKey(QWidget* target, int key, const QString& text = {}) {
        // May live on the stack because sendEvent delivers before it returns and takes no
        // ownership.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // As a member it outlives TearDown, so calls made while the windows are destroyed still find
    // it.
    kaq::test::RecordingNeighbours neighbours;
};

}  // namespace kaq::settings::test
