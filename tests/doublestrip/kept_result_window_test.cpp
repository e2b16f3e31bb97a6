#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "core/data_folder.h"
#include "core/soft_timer.h"
#include "doublestrip/kept_result_window.h"
#include "link_fakes.h"
#include "support/fake_ms_clock.h"

namespace kaq::doublestrip {
namespace {

// A partner whose master was gone at Make Final: the result stays up with both names and the score
// until the master takes it or the organiser answers.
class KeptResultWindowTest : public ::testing::Test, protected test::LinkOverFakes {
protected:
    kaq::test::FakeMsClock clock{1000};
    std::unique_ptr<KeptResultWindow> window;
    const DoneMessage kept{"A2",
                           "A1",
                           2,
                           {"ANN A.", "ANN", "", "", 5, false, false, true},
                           {"BEA B.", "BEA", "", "", 1, false, false, false},
                           "0.5"};

    void SetUp() override {
        SetUpDataFolder();
        side.name = "A2";
        link.Load({});
        window = std::make_unique<KeptResultWindow>(link);
    }
    QString Text() const { return window->findChild<QLabel*>("lblKeptResult")->text(); }
    QPushButton* Answer() const { return window->findChild<QPushButton*>("cmdAnswer"); }
};

TEST_F(KeptResultWindowTest, TheResultIsUpUntilItsMasterTakesIt) {
    EXPECT_FALSE(window->isVisible());
    link.KeepRestored(test::KeepingResult(kept));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Double Strip Result");
    EXPECT_TRUE(Text().contains("ANN A. 5 - BEA B. 1")) << Text().toStdString();
    EXPECT_TRUE(Text().contains("Strip A1"));
    EXPECT_EQ(Answer()->text(), "Entered by Hand");

    // A1 links and names itself; its acknowledgement takes the result.
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
    EXPECT_FALSE(window->isVisible());
}

// The result went to A1 over the link that served its bout: not in sight while A1 may still answer,
// up once it has not; A1's answer coming late takes it down.
TEST_F(KeptResultWindowTest, AResultSentOverItsLinkIsUpOnceItsMasterHasNotAnswered) {
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSToDoMessage({"A1", "A2", "epee", 2, FencerBlock::Of(side.Fencer(1)),
                                          FencerBlock::Of(side.Fencer(2)), "0.5"}) +
                      BuildDSMasterMessage({"A1", "A2", "", 1, "0.5"}));
    side.served = {kept.Right, kept.Left};
    side.type = BoutType::Pool;
    link.ReportResult();
    EXPECT_FALSE(window->isVisible());
    clock.Advance(LinkController::kAnswerMs);
    SoftTimer::ServeDue();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(Text().contains("ANN A. 5 - BEA B. 1")) << Text().toStdString();
    connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
    EXPECT_FALSE(window->isVisible());
}

// Every result kept is in sight: the one asked about first, the others named beneath it, each asked
// about in its turn once the organiser answered for the one before.
TEST_F(KeptResultWindowTest, EveryResultKeptIsInSight) {
    DoneMessage other = kept;
    other.Token = "0.75";
    other.Right.Score = 2;
    other.Left.Score = 5;
    other.Right.Won = false;
    other.Left.Won = true;
    KeptForMaster restored = test::KeepingResult(kept);
    restored.Results.push_back({other, KeptStanding::Refused});
    link.KeepRestored(restored);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(Text().contains("ANN A. 5 - BEA B. 1") && Text().contains("ANN A. 2 - BEA B. 5"))
        << Text().toStdString();
    EXPECT_EQ(Answer()->text(), "Entered by Hand");
    Answer()->click();
    ASSERT_TRUE(window->isVisible()) << "the other result is out of sight";
    EXPECT_TRUE(Text().contains("did not take") && Text().contains("ANN A. 2 - BEA B. 5")) << Text().toStdString();
    EXPECT_FALSE(Text().contains("ANN A. 5 - BEA B. 1")) << Text().toStdString();
    EXPECT_EQ(Answer()->text(), "Noted");
    Answer()->click();
    EXPECT_FALSE(window->isVisible());
}

// A result kept unseen (its master may have read it) asks nothing of the organiser; one in sight
// beside it is asked about alone, and stays up while another goes to its master.
TEST_F(KeptResultWindowTest, AResultKeptUnseenIsNotShown) {
    DoneMessage unseen = kept;
    unseen.Token = "0.75";
    link.KeepRestored(test::KeepingResult(unseen, KeptStanding::Quiet));
    EXPECT_FALSE(window->isVisible()) << "a result kept unseen is shown";
    KeptForMaster both = test::KeepingResult(unseen, KeptStanding::Quiet);
    both.Results.push_back({kept});
    link.KeepRestored(both);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(Text().contains("ANN A. 5 - BEA B. 1") && !Text().contains("Also kept")) << Text().toStdString();
    Answer()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(test::FirstKept(link.State()), unseen) << "the organiser's answer took the result kept unseen";
}

// A refused result stays up until the organiser answers; "Send to" is never offered for it, though
// a strip naming its master links from another host.
TEST_F(KeptResultWindowTest, ARefusedResultStaysUpUntilTheOrganiserAnswers) {
    link.KeepRestored(test::KeepingResult(kept));
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    connection.Arrive(BuildDSStopMessage("A2", "0.5"));
    ASSERT_TRUE(window->isVisible());
    connection.Drop();
    connection.peer = "192.168.1.12";
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    EXPECT_TRUE(window->findChild<QPushButton*>("cmdMasterElsewhere")->isHidden());
    EXPECT_TRUE(Text().contains("did not take") && Text().contains("ANN A. 5 - BEA B. 1")) << Text().toStdString();
    EXPECT_EQ(Answer()->text(), "Noted");
    Answer()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(test::FirstKept(link.State()).has_value());
}

// A strip naming itself A1 links from another host than the one that handed the bout out: the
// window says so and offers to send the result there while that link lasts, and the organiser's
// press sends it over that link.
TEST_F(KeptResultWindowTest, AMasterOnANewHostIsTheOrganisersToConfirm) {
    KeptForMaster restored = test::KeepingResult(kept);
    restored.Results[0].MasterAddress = "192.168.1.11";
    link.KeepRestored(restored);
    const auto elsewhere = [&] { return window->findChild<QPushButton*>("cmdMasterElsewhere"); };
    EXPECT_TRUE(elsewhere()->isHidden());
    connection.peer = "192.168.1.12";
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(Text().contains("192.168.1.12") && Text().contains("ANN A. 5 - BEA B. 1")) << Text().toStdString();
    // The longer text came after the window was up: the window grows to show all of it.
    QCoreApplication::sendPostedEvents();
    const QLabel* label = window->findChild<QLabel*>("lblKeptResult");
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the text is cut off";
    ASSERT_FALSE(elsewhere()->isHidden());
    EXPECT_EQ(elsewhere()->text(), "Send to 192.168.1.12");
    EXPECT_TRUE(connection.wire.isEmpty());
    // That link ends: the question goes with it.
    connection.Drop();
    EXPECT_TRUE(elsewhere()->isHidden()) << "Send to is offered for a link that is gone";
    EXPECT_FALSE(Text().contains("192.168.1.12")) << Text().toStdString();
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    ASSERT_FALSE(elsewhere()->isHidden());
    elsewhere()->click();
    ASSERT_EQ(connection.sent.size(), 1);
    EXPECT_EQ(connection.sent[0], BuildDSDoneMessage(kept));
    EXPECT_TRUE(elsewhere()->isHidden()) << "Send to is offered once the result went";
    connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace kaq::doublestrip
