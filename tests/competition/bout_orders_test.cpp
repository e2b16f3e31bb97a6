/*
 * Checks the pool bout-order files in the folder named by KAQ_BIN. The first test asks for a main
 * order, ending in 00, for sizes 2 to 16. The second reads whatever poolorder files lie there and
 * replays them as right-left pairs, so variants of an order are held to the same rule.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <set>
#include <utility>

namespace {

// The bout-order files as the build puts them beside the program.
QString ProgramFolder() {
    return qEnvironmentVariable("KAQ_BIN");
}

TEST(PoolBoutOrders, EverySizeHasItsMainOrderBesideTheProgram) {
    ASSERT_FALSE(ProgramFolder().isEmpty());
    for (int size = 2; size <= 16; ++size)
        EXPECT_TRUE(QFile::exists(ProgramFolder() + QString("/poolorder%1%2.kaq").arg(size).arg("00"))) << size;
}

TEST(PoolBoutOrders, EachFileFencesEveryPairOfItsPoolOnce) {
    // The greedy first group leaves the last two digits to the rest of the pattern:
    // poolorder1000.kaq gives size 10 and variant 0.
    const QRegularExpression pattern("^poolorder(\\d+)0(\\d)\\.kaq$");
    const QStringList files = QDir(ProgramFolder()).entryList({"poolorder*.kaq"}, QDir::Files);
    ASSERT_GE(files.size(), 15);
    for (const QString& name : files) {
        const auto match = pattern.match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        const int size = match.captured(1).toInt();
        QFile file(ProgramFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        const QStringList numbers = QString::fromLatin1(bytes).split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts);
        // Two numbers a bout: a pool of 5 has 10 bouts, so 20 numbers. The even count also keeps i
        // + 1 in range below.
        ASSERT_EQ(numbers.size(), size * (size - 1)) << name.toStdString();
        std::set<std::pair<int, int>> met;
        for (qsizetype i = 0; i < numbers.size(); i += 2) {
            const int right = numbers[i].toInt();
            const int left = numbers[i + 1].toInt();
            ASSERT_TRUE(right >= 1 && right <= size && left >= 1 && left <= size && right != left)
                << name.toStdString() << " bout " << i / 2 + 1;
            // minmax puts the smaller number first, so 3-1 and 1-3 count as the same bout.
            EXPECT_TRUE(met.insert(std::minmax(right, left)).second)
                << name.toStdString() << ": " << right << "-" << left << " twice";
        }
        EXPECT_EQ(met.size(), static_cast<std::size_t>(size * (size - 1) / 2)) << name.toStdString();
    }
}

}  // namespace
