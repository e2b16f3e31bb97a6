#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The pool's bout order: which two fencers meet in each bout, the fencer shown on the right
// first, as the order table, the bouts' list entries ("3-1") and the installed bout-order files
// hold it.
namespace kaq::pool {

inline constexpr int kMaxPoolSize = 16;
inline constexpr int kOrderRows = 121;  // a pool of 16 has 120 bouts; the last row is never one
using OrderRow = std::array<std::int16_t, 4>;
using OrderTable = std::array<OrderRow, kOrderRows>;

// Columns of an order row: the two fencers, and which list of the sheet holds the bout.
inline constexpr int kRight = 0;
inline constexpr int kLeft = 1;
inline constexpr int kList = 2;
inline constexpr std::int16_t kInBoutList = 0;
inline constexpr std::int16_t kInSkippedList = -1;

// The bouts of a pool of `poolSize` fencers: n(n - 1)/2; 0 outside 2..16.
int BoutTotalFor(int poolSize);

struct BoutPair {
    int Right = 0;
    int Left = 0;
    bool operator==(const BoutPair&) const = default;
};

// A bout still to fence: both fencer numbers are 1 or more (0/0 is cancelled, -1/-1 decided).
bool IsOpen(const OrderRow& row);
// The list entry of a bout: the right fencer's number, "-", the left fencer's ("12-3").
QString EntryText(int right, int left);
// The two fencers of an entry, split at its first "-": nothing unless both are whole numbers
// from 1 to 16 and differ.
std::optional<BoutPair> ParseEntry(const QString& entry);

// The installed file of a pool size's bout order: "poolorder" + size + "0" + variant + ".kaq".
QString BoutOrderFileName(int poolSize, int variant = 0);

struct BoutOrderRead {
    std::vector<BoutPair> Pairs;  // one per bout, in fencing order
    QString Error;                // why the file cannot be used; empty when it can
};

// The text of a bout-order file: decimal integers separated by commas, blanks or line ends,
// taken as pairs (right, left), one per bout. The file must hold every bout of the pool, each
// pair of two different fencers 1..poolSize met once; what follows the last bout is not read.
BoutOrderRead ParseBoutOrder(const QByteArray& bytes, int poolSize);
BoutOrderRead ReadBoutOrderFile(const QString& path, int poolSize);

}  // namespace kaq::pool
