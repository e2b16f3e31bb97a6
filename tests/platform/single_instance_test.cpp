/*
 * Checks the one-copy-per-folder rule between real processes. A holder program takes the folder
 * and reports by lines on its output, while the test process plays the other copy. Reading
 * "locked" comes first in each test, since only then is the folder known to be held.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/single_instance.h"
#include "support/wait_for.h"

namespace kaq::platform {
namespace {

QString HolderPath() {
    return QCoreApplication::applicationDirPath() + "/single_instance_holder";
}

// Starts a holder process on `folder` and waits for its first line.
QString StartHolder(QProcess& process, const QString& folder) {
    // Failures come back as words too, so a failed comparison with "locked" shows how far the
    // holder got; a refused holder gives "busy".
    process.start(HolderPath(), {folder});
    if (!process.waitForStarted(kaq::test::kPatienceMs)) return "not started";
    if (!process.waitForReadyRead(kaq::test::kPatienceMs)) return "silent";
    return QString::fromUtf8(process.readLine()).trimmed();
}

// A holder that got the folder stays in its event loop until killed. The wait lets it end before
// the test's temporary folder is removed.
void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

TEST(SingleInstance, SecondCopyOnTheSameFolderIsRefusedAndBringsTheFirstForward) {
    QTemporaryDir dir;
    QProcess first;
    ASSERT_EQ(StartHolder(first, dir.path()), "locked");

    SingleInstance second(dir.path());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AskFirstToActivate(kaq::test::kPatienceMs));
    ASSERT_TRUE(first.waitForReadyRead(kaq::test::kPatienceMs));
    EXPECT_EQ(QString::fromUtf8(first.readLine()).trimmed(), "activated");
    Stop(first);
}

TEST(SingleInstance, CopiesOnDifferentFoldersNeverMeet) {
    QTemporaryDir a, b;
    EXPECT_NE(SingleInstance::ServerNameFor(a.path()), SingleInstance::ServerNameFor(b.path()));
    QProcess first;
    ASSERT_EQ(StartHolder(first, a.path()), "locked");
    SingleInstance other(b.path());
    EXPECT_TRUE(other.Acquire());
    Stop(first);
}

TEST(SingleInstance, AStartAfterAKilledCopyTakesTheFolderOver) {
    QTemporaryDir dir;
    QProcess first;
    ASSERT_EQ(StartHolder(first, dir.path()), "locked");
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the holder had no chance to clean up. Waiting for its end makes
    // the next start meet a leftover lock, not a living holder.
    ASSERT_TRUE(first.waitForFinished(kaq::test::kPatienceMs));
    ASSERT_TRUE(QDir(dir.path()).exists("kaq.lock")) << "the killed copy leaves its lock behind";

    QProcess next;
    EXPECT_EQ(StartHolder(next, dir.path()), "locked");
    // The new holder owns the local socket too: a third start reaches it.
    SingleInstance third(dir.path());
    EXPECT_FALSE(third.Acquire());
    EXPECT_TRUE(third.AskFirstToActivate(kaq::test::kPatienceMs));
    ASSERT_TRUE(next.waitForReadyRead(kaq::test::kPatienceMs));
    EXPECT_EQ(QString::fromUtf8(next.readLine()).trimmed(), "activated");
    Stop(next);
}

}  // namespace
}  // namespace kaq::platform
