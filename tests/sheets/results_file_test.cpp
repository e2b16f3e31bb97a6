// The files every competition sheet leaves behind: the quoting and encoding of a results file,
// its name, a name already taken, a write that fails, and the archive of a finished status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data_folder.h"
#include "sheets/results_file.h"
#include "support/file_size_limit.h"

namespace kaq::sheets::test {
namespace {

// The 59 seconds show that names are cut to the minute, not rounded: 14:05:59 gives 14-05.
const QDateTime kAt(QDate(2024, 3, 2), QTime(14, 5, 59));

// A file that cannot be opened gives a marker text, so it cannot be mistaken for an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void. The file is
// closed, and its bytes written out, when the local object goes.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class ResultsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
    }
    void TearDown() override { QDir(DataFolderPath()).removeRecursively(); }
    // Sorted by name, so a whole list can be compared whatever order the file system returns.
    static QStringList Files() { return QDir(DataFolderPath()).entryList(QDir::Files, QDir::Name); }
};

TEST(CsvField, EveryFieldIsQuotedWithItsQuotesDoubled) {
    // A field holding one quote becomes four: the doubled quote plus the enclosing pair.
    const std::pair<QString, QString> cases[] = {
        {"", "\"\""},       {"ADAMS Ann", "\"ADAMS Ann\""}, {"LEE \"Jo\"", "\"LEE \"\"Jo\"\"\""},
        {"\"", "\"\"\"\""}, {"SMITH, Al", "\"SMITH, Al\""},
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(CsvField(text), quoted) << text.toStdString();
}

TEST(ResultsBytes, LinesEndInCrLfAndTextIsWindows1252) {
    // The accented letter must be the single byte E9, where UTF-8 would take two. An empty line
    // still gets its CR LF, and so does the last line, while no lines at all give no bytes.
    EXPECT_EQ(ResultsBytes({QString::fromUtf8("\"Ann\u00e9\""), "", "x,"}), QByteArray("\"Ann\xE9\"\r\n\r\nx,\r\n"));
    EXPECT_EQ(ResultsBytes({}), QByteArray());
}

TEST(ResultsFileName, StripTrimmedMadeSafeAndStampedToTheMinute) {
    // Spaces at the ends go, and each character not allowed in a file name becomes one underscore,
    // as does a tab. An empty strip keeps its place, which leaves two underscores in a row.
    const std::pair<QString, QString> cases[] = {
        {" 3 ", "Strip_3_2024-03-02_14-05_DE_Results.csv"},
        {"A/B\\C:D*E?F\"G<H>I|J", "Strip_A_B_C_D_E_F_G_H_I_J_2024-03-02_14-05_DE_Results.csv"},
        {"Red\tBlue", "Strip_Red_Blue_2024-03-02_14-05_DE_Results.csv"},
        {"", "Strip__2024-03-02_14-05_DE_Results.csv"},
    };
    for (const auto& [strip, name] : cases)
        EXPECT_EQ(ResultsFileName(strip, kAt, "DE_Results.csv"), name) << strip.toStdString();
}

TEST_F(ResultsFileTest, ATakenNameGetsTheFirstFreeNumberBeforeItsExtension) {
    const QString folder = DataFolderPath();
    // With r.csv and r_2.csv both taken, the search has to go on to r_3.csv. The number goes
    // before the last dot only, so a.b.csv becomes a.b_2.csv, and a name without a dot gets it at
    // the end.
    for (const char* taken : {"r.csv", "r_2.csv", "data", "a.b.csv"}) Write(folder + taken, "x");
    const std::pair<QString, QString> cases[] = {
        {"free.csv", "free.csv"}, {"r.csv", "r_3.csv"}, {"data", "data_2"}, {"a.b.csv", "a.b_2.csv"}};
    for (const auto& [name, unused] : cases) {
        EXPECT_EQ(UnusedFileName(folder, name), unused) << name.toStdString();
        QString bare = folder;
        bare.chop(1);  // the folder named without its closing slash
        EXPECT_EQ(UnusedFileName(bare, name), unused) << name.toStdString();
    }
}

TEST_F(ResultsFileTest, AResultsFileNeverReplacesOneWrittenEarlier) {
    QString file;
    QString error;
    ASSERT_TRUE(WriteResultsFile("r.csv", "first", &file, &error)) << error.toStdString();
    // The out parameter returns the name really used, which differs from the one asked for once
    // that is taken.
    EXPECT_EQ(file, "r.csv");
    ASSERT_TRUE(WriteResultsFile("r.csv", "second", &file, &error)) << error.toStdString();
    EXPECT_EQ(file, "r_2.csv");
    EXPECT_EQ(Read(DataFolderPath() + "r.csv"), "first");
    EXPECT_EQ(Read(DataFolderPath() + "r_2.csv"), "second");
}

TEST_F(ResultsFileTest, AWriteThatFailsSaysWhyAndLeavesNoFile) {
    QString file;
    QString error;
    // Starts as true so that the false checked below can only come from the call.
    bool written = true;
    {
        // The block ends the limit's life before the checks, so it covers the failing write alone.
        const kaq::test::FileSizeLimit full(4);
        written = WriteResultsFile("r.csv", "longer than four bytes", &file, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(file, "r.csv");
    EXPECT_FALSE(error.isEmpty());
    // The part that fitted under the limit must be removed too, or a cut-off file would pass for
    // results.
    EXPECT_EQ(Files(), QStringList{});
}

TEST_F(ResultsFileTest, TheStatusIsArchivedUnderTheFirstFreeNameAndNothingWithoutOne) {
    const QString status = StateFilePath("status");
    // With no status file there is nothing to archive, and no empty archive may appear.
    ArchiveStatus("PoolData", kAt);
    EXPECT_EQ(Files(), QStringList{});

    Write(status, "first pool");
    ArchiveStatus("PoolData", kAt);
    Write(status, "second pool");
    ArchiveStatus("PoolData", kAt.addSecs(-30));  // a second pool made final in the same minute
    // The status is moved and not copied, so a finished one is not left behind to be archived
    // again.
    EXPECT_FALSE(QFile::exists(status));
    EXPECT_EQ(Files(), (QStringList{"PoolData_2024-03-02_14-05.kaqs", "PoolData_2024-03-02_14-05_2.kaqs"}));
    EXPECT_EQ(Read(DataFolderPath() + "PoolData_2024-03-02_14-05.kaqs"), "first pool");
    EXPECT_EQ(Read(DataFolderPath() + "PoolData_2024-03-02_14-05_2.kaqs"), "second pool");
}

}  // namespace
}  // namespace kaq::sheets::test
