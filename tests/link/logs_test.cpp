#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/cyrano_logs.h"

namespace kaq::link {
namespace {

QDateTime At(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

QStringList Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(CyranoLogs, InfoLineHasMinuteStampSecondsOfDayAndText) {
    EXPECT_EQ(InfoLogLine(At("2026-03-07T10:30:45.120"), QStringLiteral("|EFP1|INFO|")),
              QStringLiteral("2026-03-07_10-30.37845.12  |EFP1|INFO|"));
}

TEST(CyranoLogs, InfoLinesOfADayShareItsFileAndMidnightStartsTheNext) {
    QTemporaryDir dir;
    ASSERT_TRUE(AppendInfoLog(dir.path(), At("2026-03-07T23:59:59.500"), QStringLiteral("one")));
    ASSERT_TRUE(AppendInfoLog(dir.path(), At("2026-03-07T23:59:59.900"), QStringLiteral("two")));
    ASSERT_TRUE(AppendInfoLog(dir.path(), At("2026-03-08T00:00:00.200"), QStringLiteral("three")));
    const QStringList first = Lines(dir.filePath(QStringLiteral("CyranoInfoLog_2026-03-07.kaq")));
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("  one")));
    EXPECT_TRUE(first[1].endsWith(QStringLiteral("  two")));
    EXPECT_EQ(Lines(dir.filePath(QStringLiteral("CyranoInfoLog_2026-03-08.kaq"))),
              QStringList{QStringLiteral("2026-03-08_00-00.0.2  three")});
}

TEST(CyranoLogs, EndLogListsEndedAckedAndNakedBouts) {
    EndLists lists;
    lists.Ended << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("c");
    lists.Acked << QStringLiteral("c  Ack'd");
    const QStringList expected{"\"All Bouts that were Ended by Cyrano message\"",
                               "\"1: a\"",
                               "\"2: b\"",
                               "\"3: c\"",
                               "\"\"",
                               "\"All Bouts that were Ack'd by Cyrano message\"",
                               "\"1: c  Ack'd\"",
                               "\"\"",
                               "\"All Bouts that were Nak'd by Cyrano message\""};
    EXPECT_EQ(EndLogLines(lists), expected);
}

TEST(CyranoLogs, EndLogOfAMinuteIsReplacedAndNeverWrittenWithoutAnEndedBout) {
    QTemporaryDir dir;
    EndLists lists;
    lists.Acked << QStringLiteral("x");
    ASSERT_TRUE(WriteEndLogFile(dir.path(), At("2026-03-07T10:30:05"), lists));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    lists.Ended << QStringLiteral("first");
    ASSERT_TRUE(WriteEndLogFile(dir.path(), At("2026-03-07T10:30:05"), lists));
    lists.Ended << QStringLiteral("second");
    ASSERT_TRUE(WriteEndLogFile(dir.path(), At("2026-03-07T10:30:55"), lists));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("CyranoEndLog_2026-03-07_10-30.kaq")});
    EXPECT_TRUE(Lines(dir.filePath(QStringLiteral("CyranoEndLog_2026-03-07_10-30.kaq"))).contains("\"2: second\""));
}

}  // namespace
}  // namespace kaq::link
