/*
 * Converts between fencer pairs and their text, and checks bout-order files. ParseBoutOrder works
 * in two passes, first collecting the numbers and then testing them as pairs, and
 * ReadBoutOrderFile only puts the reading from disk in front of it. A failure comes back as text
 * in Error with no pairs, so callers must look at Error before using the order. Nothing here keeps
 * state between calls.
 */
#include "pool/bout_order.h"

#include <set>

#include "core/state_file.h"

namespace kaq::pool {

int BoutTotalFor(int poolSize) {
    if (poolSize < 2 || poolSize > kMaxPoolSize) return 0;
    // Six fencers give 6 * 5 / 2 = 15 bouts and sixteen give 120, which still fits the order
    // table.
    return poolSize * (poolSize - 1) / 2;
}

bool IsOpen(const OrderRow& row) {
    return row[kRight] >= 1 && row[kLeft] >= 1;
}

QString EntryText(int right, int left) {
    return QString::number(right) + QLatin1Char('-') + QString::number(left);
}

// "12-3" splits into 12 and 3. A stray dash is refused: "-3-1" leaves nothing before the first
// dash, and "3--1" leaves -1 after it.
std::optional<BoutPair> ParseEntry(const QString& entry) {
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    if (dash < 0) return std::nullopt;
    bool rightOk = false;
    bool leftOk = false;
    const int right = entry.left(dash).toInt(&rightOk);
    const int left = entry.mid(dash + 1).toInt(&leftOk);
    if (!rightOk || !leftOk || right < 1 || left < 1 || right > kMaxPoolSize || left > kMaxPoolSize || right == left)
        return std::nullopt;
    return BoutPair{right, left};
}

QString BoutOrderFileName(int poolSize, int variant) {
    // Size 7 with variant 0 gives "poolorder700.kaq".
    return QStringLiteral("poolorder%1%2.kaq").arg(poolSize).arg(QStringLiteral("0") + QString::number(variant));
}

BoutOrderRead ParseBoutOrder(const QByteArray& bytes, int poolSize) {
    BoutOrderRead read;
    const int bouts = BoutTotalFor(poolSize);
    if (bouts == 0) {
        read.Error = QStringLiteral("a pool of %1 fencers has no bout order").arg(poolSize);
        return read;
    }
    std::vector<int> numbers;
    qsizetype p = 0;
    const qsizetype n = bytes.size();
    const auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Stops as soon as there are two numbers per bout, 12 for a pool of four.
    while (p < n && static_cast<int>(numbers.size()) < 2 * bouts) {
        while (p < n && separator(bytes[p])) ++p;
        if (p == n) break;
        qsizetype end = p;
        while (end < n && !separator(bytes[end])) ++end;
        bool ok = false;
        const QByteArray token = bytes.mid(p, end - p);
        // A token of more than six characters is not converted; ok stays false and the file is
        // refused.
        const int value = token.size() <= 6 ? token.toInt(&ok) : 0;
        if (!ok) {
            read.Error = QStringLiteral("it holds \"%1\" where a fencer number belongs")
                             .arg(QString::fromLatin1(token.left(12)));
            return read;
        }
        numbers.push_back(value);
        p = end;
    }
    if (static_cast<int>(numbers.size()) < 2 * bouts) {
        // An odd number of values is rounded down to whole bouts: seven numbers are reported as
        // three bouts.
        read.Error = QStringLiteral("it holds %1 of the %2 bouts of a pool of %3")
                         .arg(numbers.size() / 2)
                         .arg(bouts)
                         .arg(poolSize);
        return read;
    }
    // Pairs are stored smaller number first, so 3-1 and 1-3 count as the same meeting. As many
    // different valid pairs as the pool has bouts means that none is missing.
    std::set<std::pair<int, int>> met;
    for (int k = 0; k < bouts; ++k) {
        const BoutPair pair{numbers[2 * k], numbers[2 * k + 1]};
        const bool inPool = pair.Right >= 1 && pair.Left >= 1 && pair.Right <= poolSize && pair.Left <= poolSize;
        if (!inPool || pair.Right == pair.Left ||
            !met.insert({std::min(pair.Right, pair.Left), std::max(pair.Right, pair.Left)}).second) {
            read.Error = QStringLiteral("bout %1 (%2) is not a bout of a pool of %3")
                             .arg(k + 1)
                             .arg(EntryText(pair.Right, pair.Left))
                             .arg(poolSize);
            // Drops the pairs accepted so far, so an error never comes with half an order.
            read.Pairs.clear();
            return read;
        }
        read.Pairs.push_back(pair);
    }
    return read;
}

BoutOrderRead ReadBoutOrderFile(const QString& path, int poolSize) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return {{}, QStringLiteral("the file is missing or cannot be read")};
    return ParseBoutOrder(*bytes, poolSize);
}

}  // namespace kaq::pool
