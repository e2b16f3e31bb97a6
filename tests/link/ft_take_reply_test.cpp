/*
 * Runs TakeReply against real files in the data folder and a fake for the competition sheets, then
 * looks at what it changed: the global competition, the scratch copy, the toast and the saved
 * status. A whole reply must change the competition; one cut short must leave only the copy and a
 * message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "link/ft_take_reply.h"
#include "pool/pool_progress.h"
#include "support/fake_competition_sheets.h"

namespace kaq::link {
namespace {

class TakeReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool::ResetAll();
        // Clears files of earlier tests, which would otherwise upset the checks on the copy and on
        // status.kaq.
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        Competition().FencerCount = 4;
        Competition().CompetitionMode = CompetitionMode::Pool;
        ShowToast(QString(), false, 0, QString());
    }
    void TearDown() override {
        DestroyToast();
        pool::ResetAll();
    }
    static QByteArray Scratch() {
        QFile f(DataFolderPath() + "FTKAQData.kaq");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The order of these three matters: sheets refers to log and installed points to sheets, and
    // members are destroyed in reverse.
    test::CallLog log;
    test::FakeCompetitionSheets sheets{log};
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(TakeReplyTest, TheCopyIsWrittenAndAReplyReadWholeIsTakenIn) {
    const QByteArray reply = "HTTP/1.1 200 OK\r\n\r\nTeam\r\nMessageEnd\r\n";
    const auto taken = TakeReply(reply, {});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    EXPECT_EQ(Scratch(), "\"" + reply + "\"\r\n");
}

TEST_F(TakeReplyTest, AReplyCutShortChangesNothing) {
    // MessageEnd is present, but the pool block stops after its strip.
    const QByteArray reply = "HTTP/1.1 200 OK\r\n\r\nPool\r\nAssignment\r\n3\r\nFalse\r\nA1\r\nMessageEnd";
    EXPECT_TRUE(TakeReply(reply, {}).empty());
    EXPECT_TRUE(log.empty());  // no Clear All
    EXPECT_EQ(Competition().FencerCount, 4);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_TRUE(ToastWindow()->findChild<QLabel*>("lblMessage")->text().contains("Nothing was changed"));
    EXPECT_EQ(Scratch(), "\"" + reply + "\"\r\n");
    EXPECT_FALSE(QFile::exists(DataFolderPath() + "status.kaq"));
}

}  // namespace
}  // namespace kaq::link
