/*
 * Builds a new competition from collected matches and hands it back for the caller to apply. The
 * pool path runs in stages that depend on each other: the distinct ids give the pool size, the
 * size selects the bout orders to compare, the numbering follows, and only then can fencers and
 * results be filled in by number. The DE path needs no numbering, as it takes its two fencers
 * straight from the current match.
 */
#include "link/assignment_import_pool.h"

#include <map>
#include <set>

#include "competition/name_format.h"
#include "link/bout_order_match.h"
#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

// Blank, non-numeric or out-of-range text counts as 0, so " 7" gives 7 and "120" gives 0, and the
// narrowing cast cannot overflow.
std::int16_t Short(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= 99 ? static_cast<std::int16_t>(value) : 0;
}

void FillFromPart(FencerRecord& f, const CyranoPart& part, const AssignmentInput& in) {
    QString name = Field(part, F::Name);
    f.DisplayName = competition::FormatFencerName(name, &f, in.Names, in.Protocol);
    f.CountryCode = Field(part, F::Nation);
    LookUpCountry(f, false);
}

// Effect Nothing makes ApplyCompetition return before it clears or sets up anything, so a refusal
// leaves the running competition in place.
NewCompetition Refused(const QString& why) {
    NewCompetition n;
    n.Effect = ImportEffect::Nothing;
    n.Notices << why;
    return n;
}

// The installed orders of a pool of `size`, variant by variant.
std::vector<pool::OrderTable> Candidates(const QString& folder, int size) {
    std::vector<pool::OrderTable> out;
    for (int k = 0; k <= 9; ++k) {
        const pool::BoutOrderRead read =
            pool::ReadBoutOrderFile(folder + QLatin1Char('/') + pool::BoutOrderFileName(size, k), size);
        // A variant that cannot be read is skipped, so a position in the result is not the variant
        // number; the lowest readable variant still comes first.
        if (!read.Error.isEmpty()) continue;
        pool::OrderTable table{};
        for (std::size_t i = 0; i < read.Pairs.size() && i < table.size(); ++i) {
            table[i][pool::kRight] = static_cast<std::int16_t>(read.Pairs[i].Right);
            table[i][pool::kLeft] = static_cast<std::int16_t>(read.Pairs[i].Left);
        }
        out.push_back(table);
    }
    return out;
}

}  // namespace

NewCompetition PoolFromAssignment(const AssignmentInput& in) {
    std::vector<IdPair> pairs;
    const std::size_t taken = in.Protocol ? std::min<std::size_t>(in.Matches.size(), 1) : in.Matches.size();
    for (std::size_t i = 0; i < taken; ++i)
        pairs.push_back({Field(in.Matches[i].RightFencer, F::Id), Field(in.Matches[i].LeftFencer, F::Id)});
    if (pairs.empty()) return Refused(QStringLiteral("The assignment holds no match."));
    // 120 is a full round of 16 fencers: 16 x 15 / 2.
    if (pairs.size() > 120)
        return Refused(QStringLiteral("The assignment holds %1 matches; a pool has at most 120.").arg(pairs.size()));

    // Ids in order of first appearance, right before left.
    QStringList ids;
    for (const IdPair& p : pairs)
        for (const QString& id : p)
            if (!ids.contains(id)) ids << id;
    if (ids.size() > 16) return Refused(QStringLiteral("Too many fencers! 16 is the maximum."));
    if (ids.size() < 2) return Refused(QStringLiteral("The assignment's matches name fewer than two fencers."));
    const int size = static_cast<int>(ids.size());

    std::optional<pool::OrderTable> fitting;
    // One bout says nothing about a pool's order, so the protocol path goes without a fit: the
    // right fencer becomes 1 and the left one 2.
    if (!in.Protocol) {
        for (const pool::OrderTable& candidate : Candidates(in.OrderFolder, size)) {
            if (MatchOrder(pairs, candidate)) {
                fitting = candidate;
                break;
            }
        }
    }
    std::map<QString, int> numberOf;
    std::set<int> used;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        for (int column : {pool::kRight, pool::kLeft}) {
            const QString& id = pairs[i][column];
            if (numberOf.count(id)) continue;
            int v = fitting ? (*fitting)[i][column] : 0;
            // The 0 of a missing fit, a number past the pool size or one already given falls back
            // to the lowest free number: with 1 and 2 taken and 2 offered, the id gets 3. Fewer
            // than `size` ids are numbered at this point, so the search ends within 1..size and
            // the numbers stay unique.
            if (v < 1 || v > size || used.count(v)) {
                v = 1;
                while (used.count(v)) ++v;
            }
            numberOf[id] = v;
            used.insert(v);
        }
    }

    NewCompetition n;
    n.Mode = CompetitionMode::Pool;
    n.FencerCount = size;
    n.PoolBoutTotal = static_cast<int>(pairs.size());
    n.Fencers = in.CurrentFencers;
    for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    for (const auto& [id, number] : numberOf) {
        n.ImportFencerIds[number] = id;
        // Numbers count from 1 and the fencer table from 0: number 3 fills Fencers[2], while its
        // id goes to ImportFencerIds[3].
        FencerRecord& f = n.Fencers[number - 1];
        f.FTFencerID = id;
        f.Withdrawn = 0;
        f.BlackCard = 0;
        // A fencer can appear in several matches. The last record's name and nation win, but the
        // flags are only raised in this loop: an "A" in one match holds whatever the others say.
        for (std::size_t k = 0; k < taken; ++k) {
            for (const auto* part : {&in.Matches[k].LeftFencer, &in.Matches[k].RightFencer}) {
                if (Field(*part, F::Id) != id) continue;
                FillFromPart(f, *part, in);
                if (Field(*part, F::Status) == QLatin1String("A")) f.Withdrawn = -1;
                if (Field(*part, F::Status) == QLatin1String("E")) f.BlackCard = -1;
            }
        }
        // An excluded fencer is out of the pool as a withdrawn one is.
        if (f.BlackCard != 0) f.Withdrawn = -1;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const CyranoRecord& m = in.Matches[i];
        const int right = numberOf[pairs[i][0]];
        const int left = numberOf[pairs[i][1]];
        PoolBoutRecord& r = n.BoutResults[i + 1];
        r.BoutNumber = static_cast<std::int16_t>(i + 1);
        r.LeftFencer = static_cast<std::int16_t>(left);
        r.RightFencer = static_cast<std::int16_t>(right);
        r.LeftScore = Short(Field(m.LeftFencer, F::Score));
        r.RightScore = Short(Field(m.RightFencer, F::Score));
        r.LeftWon = Field(m.LeftFencer, F::Status) == QLatin1String("V") ? -1 : 0;
        r.RightWon = Field(m.RightFencer, F::Status) == QLatin1String("V") ? -1 : 0;
        pool::OrderRow& row = n.Order[i];
        // Only a "V" marks a bout as fenced. One standing at 3-2 without it keeps its scores but
        // stays in the order still to be fenced; a won bout gets -1 in both columns and no order
        // line.
        if (r.LeftWon == 0 && r.RightWon == 0) {
            row[pool::kRight] = static_cast<std::int16_t>(right);
            row[pool::kLeft] = static_cast<std::int16_t>(left);
            n.OrderLines << pool::EntryText(right, left);
        } else {
            row[pool::kRight] = row[pool::kLeft] = -1;
            ++n.PoolBoutsDone;
        }
    }
    // No line means that each bout has a winner. A fresh value is returned, so the results built
    // above are dropped and only the clearing and the waiting state go out.
    if (n.OrderLines.isEmpty()) {
        NewCompetition done;
        done.Effect = ImportEffect::ClearOnly;
        done.Fencers = n.Fencers;
        for (FencerRecord& f : done.Fencers) EmptyFencerSlot(f);
        done.CyranoState = LinkState::Waiting;
        CyranoRecord waiting = in.Current;
        Field(waiting, H::State) = QStringLiteral("W");
        done.CyranoMatch = waiting;
        done.AssignedText = QStringLiteral("All Bouts Complete");
        return done;
    }
    // Clear All empties the match list; the pool reports through it.
    n.CyranoMatches = in.Matches;
    n.Effect = ImportEffect::Replace;
    return n;
}

NewCompetition DEFromAssignment(const AssignmentInput& in) {
    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::DirectElimination;
    n.FencerCount = 2;
    n.Fencers = in.CurrentFencers;
    for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    const std::array<const CyranoPart*, 2> parts{&in.Current.RightFencer, &in.Current.LeftFencer};
    for (int i = 0; i < 2; ++i) {
        FencerRecord& f = n.Fencers[i];
        FillFromPart(f, *parts[i], in);
        f.FTFencerID = Field(*parts[i], F::Id);
        f.Withdrawn = Field(*parts[i], F::Status) == QLatin1String("A") ? -1 : 0;
        f.BlackCard = Field(*parts[i], F::Status) == QLatin1String("E") ? -1 : 0;
        n.ImportFencerIds[i + 1] = f.FTFencerID;
    }
    // The protocol's current match goes into entry 0, so an empty list gets one blank record to
    // make that entry exist.
    std::vector<CyranoRecord> matches = in.Matches.empty() ? std::vector<CyranoRecord>(1) : in.Matches;
    if (in.Protocol) matches[0] = in.Current;
    n.CyranoMatches = matches;
    return n;
}

}  // namespace kaq::link
