#pragma once
// What every seeded schedule shares: the one source its draws come from, and how its seeds are
// named, chosen and kept out of the sanitizer tree.
//
// A seed replays the draws (which steps, in which order, with which values), never the programs'
// timing: a schedule run again takes the same steps, while what the programs do between them on
// a busy machine may differ. A schedule waits for what the programs write, send or show, so that
// either way its checks hold.
//
// KAQ_SCHEDULES names the schedules to run instead of a suite's fixed ones: a comma-separated list
// of kind:seed or kind:first-last (e.g. "pool:1-50,de:7,strips:1014"); each suite runs the items
// of its own kinds and none of its fixed ones. The kinds: pool, de and team (the tournament link,
// tests/link/program/link_schedule_test.cpp) and strips (a master and its partner,
// tests/doublestrip/program/schedule_test.cpp). scripts/schedules runs many.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace kaq::test {

// The draws of one schedule: splitmix64, so that a seed gives the same steps with every compiler
// and standard library (the standard distributions are not the same everywhere).
class ScheduleDraws {
public:
    explicit ScheduleDraws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to n-1 (0 when n is 1 or less); a draw is made either way, so that what follows does not
    // depend on n.
    int Below(int n) {
        const std::uint64_t drawn = Next();
        return n <= 1 ? 0 : static_cast<int>(drawn % static_cast<std::uint64_t>(n));
    }
    bool Percent(int p) { return Below(100) < p; }
    // An index into `weights`, each drawn in proportion to its weight.
    int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (const int w : weights) total += w;
        int at = Below(total);
        int i = 0;
        for (const int w : weights) {
            if (at < w) return i;
            at -= w;
            ++i;
        }
        return i - 1;
    }

private:
    std::uint64_t state_;
};

// One schedule: its kind and its seed, "pool:17".
struct ScheduleSeed {
    std::string Kind;
    std::uint64_t Seed = 0;
    // Takes minutes: left to the optimised tree, whose run is the shorter, when it is fixed.
    bool Long = false;

    std::string Name() const { return Kind + ':' + std::to_string(Seed); }
    // As a test's name: "pool_17".
    std::string TestName() const { return Kind + '_' + std::to_string(Seed); }
    // The line that runs it again.
    std::string Replay() const { return "KAQ_SCHEDULES=" + Name(); }
};

inline void PrintTo(const ScheduleSeed& s, std::ostream* os) {
    *os << s.Name();
}

inline constexpr const char* kScheduleKinds[] = {"pool", "de", "team", "strips"};

[[noreturn]] inline void BadScheduleVariable(const char* name, const QString& text) {
    std::fprintf(stderr, "%s: \"%s\" %s\n", name, qPrintable(qEnvironmentVariable(name)), qPrintable(text));
    std::exit(2);
}

// The schedules a suite of `kinds` runs: those KAQ_SCHEDULES names of its kinds when it names any
// schedule, else `fixed`, leaving the long ones to the optimised tree.
inline std::vector<ScheduleSeed> SchedulesToRun(const QStringList& kinds, const std::vector<ScheduleSeed>& fixed) {
    const QStringList items = qEnvironmentVariable("KAQ_SCHEDULES").split(',', Qt::SkipEmptyParts);
    std::vector<ScheduleSeed> out;
    for (const QString& item : items) {
        const QString kind = item.section(':', 0, 0).trimmed();
        const QString seeds = item.section(':', 1, 1).trimmed();
        const bool range = seeds.contains('-');
        bool firstOk = false, lastOk = !range;
        const qulonglong first = seeds.section('-', 0, 0).toULongLong(&firstOk);
        const qulonglong last = range ? seeds.section('-', 1, 1).toULongLong(&lastOk) : first;
        QStringList known;
        for (const char* k : kScheduleKinds) known << QLatin1String(k);
        if (!known.contains(kind) || !firstOk || !lastOk || last < first || item.count(':') != 1)
            BadScheduleVariable("KAQ_SCHEDULES",
                                QStringLiteral("has \"%1\", not kind:seed or kind:first-last of the kinds %2")
                                    .arg(item, known.join(", ")));
        if (!kinds.contains(kind)) continue;
        for (qulonglong s = first; s <= last; ++s) out.push_back({kind.toStdString(), s});
    }
    if (!items.isEmpty()) return out;
    for (const ScheduleSeed& s : fixed) {
#ifdef KAQ_SANITIZED
        if (s.Long) continue;
#endif
        out.push_back(s);
    }
    return out;
}

}  // namespace kaq::test
