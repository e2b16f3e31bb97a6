#include <QByteArray>

#include "link/pool_file_import.h"

// A FencingTime pool file: whatever it holds, at most 16 fencers come out, and every bout kept
// names two different fencers among them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const auto file = kaq::link::DecodePoolFile(bytes, &why);
    if (!file) {
        if (why.isEmpty()) __builtin_trap();
        return 0;
    }
    const int fencers = static_cast<int>(file->Fencers.size());
    if (fencers < 1 || fencers > 16 || file->Bouts.size() > 120) __builtin_trap();
    for (const kaq::pool::BoutPair& b : file->Bouts)
        if (b.Right < 1 || b.Left < 1 || b.Right > fencers || b.Left > fencers || b.Right == b.Left) __builtin_trap();
    const auto competitors = kaq::link::PoolFileCompetitors(*file, {}, {}, {});
    if (static_cast<int>(competitors.size()) != fencers) __builtin_trap();
    for (const QString& line : kaq::link::PoolFileOrderLines(*file))
        if (!kaq::pool::ParseEntry(line)) __builtin_trap();
    return 0;
}
