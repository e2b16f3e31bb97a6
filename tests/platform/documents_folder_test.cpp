/*
 * Moves the home directory and rewrites the user-dirs.dirs file between calls, checking that
 * DocumentsFolder answers for the current state each time.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/system_info.h"
#include "support/temp_home.h"

namespace kaq::platform {
namespace {

// Truncation makes each call replace the previous setting, and the file is flushed and closed on
// return, before the next look-up.
void WriteUserDirs(const QByteArray& line) {
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(line);
}

// The folder is kept between look-ups, yet follows a moved home and an edited settings file.
TEST(DocumentsFolder, FollowsTheHomeAndTheUsersFolderSettings) {
    const test::TempHome home;
    const QString base = QDir::homePath();
    EXPECT_EQ(DocumentsFolder(), base + "/Documents");
    ASSERT_TRUE(QDir(base).mkpath("Papers"));
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(DocumentsFolder(), base + "/Papers");
    {
        const test::TempHome other;
        EXPECT_EQ(DocumentsFolder(), QDir::homePath() + "/Documents");
    }
    // The inner home's scope has ended, so the answer must be the first home's folder again, not
    // the one just returned for the other.
    EXPECT_EQ(DocumentsFolder(), base + "/Papers");
    ASSERT_TRUE(QDir(base).mkpath("Letters"));
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Letters\"\n");
    EXPECT_EQ(DocumentsFolder(), base + "/Letters");
}

}  // namespace
}  // namespace kaq::platform
