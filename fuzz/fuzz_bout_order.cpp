#include <QByteArray>
#include <set>

#include "pool/bout_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the pool size, the rest is the file.
    const int poolSize = data[0] % 18;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const kaq::pool::BoutOrderRead read = kaq::pool::ParseBoutOrder(bytes, poolSize);
    if (read.Error.isEmpty() == read.Pairs.empty()) __builtin_trap();
    if (read.Pairs.empty()) return 0;
    // What was accepted is every bout of the pool once, and reads back the same.
    if (static_cast<int>(read.Pairs.size()) != kaq::pool::BoutTotalFor(poolSize)) __builtin_trap();
    std::set<std::pair<int, int>> met;
    QByteArray again;
    for (const kaq::pool::BoutPair& pair : read.Pairs) {
        if (pair.Right < 1 || pair.Left < 1 || pair.Right > poolSize || pair.Left > poolSize) __builtin_trap();
        if (!met.insert({std::min(pair.Right, pair.Left), std::max(pair.Right, pair.Left)}).second) __builtin_trap();
        again += QByteArray::number(pair.Right) + ',' + QByteArray::number(pair.Left) + "\r\n";
    }
    if (kaq::pool::ParseBoutOrder(again, poolSize).Pairs != read.Pairs) __builtin_trap();
    return 0;
}
