// The virtual X displays the program tests start side by side, each in a network namespace of its
// own where the system gives one: started at the same moment, every one comes up and takes a client.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <vector>

#include "support/wait_for.h"

namespace kaq {
namespace {

TEST(VirtualDisplay, ManyStartedAtOnceEachInItsOwnNetworkAllComeUp) {
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    const QString onDisplay = QCoreApplication::applicationDirPath() + "/kaq-on-display";
    const QString privateNetwork = QStringLiteral(KAQ_PRIVATE_NETWORK);
    const bool ownNetworks = QProcess::execute(privateNetwork, {"true"}) == 0;
    // Each asks its display for its size, as a test's first look does.
    const QStringList command{onDisplay, xdotool, "getdisplaygeometry"};
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 16; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        if (ownNetworks)
            runs.back()->start(privateNetwork, command);
        else
            runs.back()->start(command.front(), command.mid(1));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QProcess& run = *runs[i];
        ASSERT_TRUE(run.waitForFinished(test::kPatienceMs)) << i;
        EXPECT_EQ(run.exitCode(), 0) << i << ": " << run.readAllStandardError().toStdString();
        EXPECT_EQ(run.readAllStandardOutput().trimmed(), "1920 1080") << i;
    }
}

}  // namespace
}  // namespace kaq
