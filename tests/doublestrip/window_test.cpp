/*
 * Drives the double-strip window through its own widgets, with the link's network side replaced by
 * fakes. The fixture opens a window on a link loaded with known choices. Each test then presses
 * Enter, clicks, or hands the link a datagram as if a partner strip had sent it. Results are read
 * from the widgets, from the link's current choices and from what the fakes recorded, such as the
 * address connected to.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/data_folder.h"
#include "doublestrip/double_strip_window.h"
#include "engine/start_up.h"
#include "link_fakes.h"
#include "support/fake_ms_clock.h"

namespace kaq::doublestrip {
namespace {

class DoubleStripWindowTest : public ::testing::Test, protected test::LinkOverFakes {
protected:
    kaq::test::FakeMsClock clock{1000};
    std::unique_ptr<DoubleStripWindow> window;

    void SetUp() override {
        SetUpDataFolder();
        // Set before the window is built, because the port box is expected to hold exactly these
        // three entries; the pool mode must also be in place by then, since it decides whether the
        // slave button is enabled.
        engine::StartUpFiles().DoubleStripPorts = {"50110", "50113", "50116"};
        side.mode = CompetitionMode::Pool;
        link.Load({true, "50110", false, true});
        window = std::make_unique<DoubleStripWindow>(link);
        window->Open();
    }
    // A wrong name or type is reported by name and yields null without ending the test, so callers
    // rely on the names matching the window's object names.
    template <typename T>
    T* Control(const char* name) {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void Enter(QWidget* focused) {
        focused->setFocus(Qt::OtherFocusReason);
        // Delivered synchronously, so callers can check the effect on the next line.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(focused, &press);
    }
};

TEST_F(DoubleStripWindowTest, EnterSwitchesTheFocusedPairOrBoxAndNothingElse) {
    auto* automatic = Control<QRadioButton>("optAutoDS");
    auto* manual = Control<QRadioButton>("optManDS");
    auto* list = Control<QComboBox>("cboDoubleStripOn");
    EXPECT_FALSE(list->isEnabled());
    Enter(automatic);
    EXPECT_TRUE(manual->isChecked());
    EXPECT_FALSE(link.CurrentChoices().AutoChoice);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(window->focusWidget(), manual);
    // The focus has moved to the manual button, so a second Enter there switches the pair back:
    // Enter toggles and does not merely select.
    Enter(manual);
    EXPECT_TRUE(automatic->isChecked());

    auto* use = Control<QCheckBox>("chkDoubleStrip");
    Enter(use);
    EXPECT_TRUE(link.CurrentChoices().UseDoubleStrip);

    // In a pool the strip may not offer itself: master stays.
    auto* master = Control<QRadioButton>("optMaster");
    EXPECT_FALSE(Control<QRadioButton>("optSlave")->isEnabled());
    Enter(master);
    EXPECT_TRUE(link.CurrentChoices().MasterOnly);

    // Other keys do nothing, even on the port box.
    auto* port = Control<QComboBox>("cboDSPort");
    port->setFocus();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(port, &letter);
    EXPECT_EQ(port->currentText(), "50110");
}

TEST_F(DoubleStripWindowTest, DoItNeedsTheBoxAndAPartnerThenConnectsAndCloses) {
    auto* doIt = Control<QPushButton>("cmdDoIt");
    EXPECT_FALSE(doIt->isEnabled());
    presence.events->DatagramArrived("%% A3 DSAvail", "127.0.0.3");
    EXPECT_EQ(Control<QComboBox>("cboDoubleStripOn")->currentText(), "A3");
    EXPECT_FALSE(doIt->isEnabled());
    Control<QCheckBox>("chkDoubleStrip")->click();
    EXPECT_TRUE(doIt->isEnabled());
    doIt->click();
    EXPECT_EQ(connection.connectedTo, "127.0.0.3:50110");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DoubleStripWindowTest, PortPickedMovesThePresenceAndDefaultsAreSaved) {
    auto* port = Control<QComboBox>("cboDSPort");
    ASSERT_EQ(port->count(), 3);
    port->setCurrentIndex(1);
    // Qt emits textActivated only for a user's choice, not for setCurrentIndex, so the test emits
    // it itself.
    emit port->textActivated(port->currentText());
    EXPECT_EQ(presence.port, 50113);
    // With any earlier file gone, what is read below can only come from the click.
    QFile::remove(DataFolderPath() + kDSDefaultsFile);
    Control<QPushButton>("cmdSaveDefaults")->click();
    QFile file(DataFolderPath() + kDSDefaultsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\"True\"\r\n\"50113\"\r\n\"0\"\r\n\"True\"\r\n");
    const DSDefaultsRead back = ReadDSDefaults();
    EXPECT_EQ(back.Port, "50113");
}

TEST_F(DoubleStripWindowTest, TheLampShowsTheConnection) {
    auto* lamp = Control<QWidget>("shpConxState");
    connection.state = Connection::State::Listening;
    // Assigning the fake's state notifies nobody, so the link and then the window are told to
    // update before the colour is read.
    link.ShowConxState();
    window->Refresh();
    EXPECT_EQ(lamp->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_TRUE(Control<QWidget>("fraDoubleStrip")->isVisibleTo(window.get()));
}

// A master back from a restart with a bout out on A2: the window says whether it links to A2 by
// itself once A2 offers itself, or that "Use a Double Strip" must be ticked first.
TEST_F(DoubleStripWindowTest, ItSaysWhetherTheMasterLinksAgainByItself) {
    auto* relink = Control<QLabel>("lblRelink");
    EXPECT_EQ(relink->text(), "");
    link.KeepRestored({.HandOuts = {{{"0.5", "A2", 2, 0, 3, 4, {}, {}}}, {}}});
    EXPECT_EQ(relink->text(),
              "Strip A2 may hold a bout of this strip: tick \"Use a Double Strip\" to link to it again.");
    Control<QCheckBox>("chkDoubleStrip")->click();
    EXPECT_EQ(relink->text(), "Links to Strip A2 again as soon as it offers itself.");
    // No press of cmdDoIt here: with the box ticked, the offer from A2, the strip named in the
    // restored hand-out, is enough to connect.
    presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
    EXPECT_EQ(connection.connectedTo, "127.0.0.2:50110");
}

}  // namespace
}  // namespace kaq::doublestrip
