/*
 * Turns the parsed blocks of a FencingTime reply into NewCompetition values for the caller to
 * apply. ImportReply walks the blocks in order and sends each to the pool or the DE conversion, or
 * folds it into a switch to team mode. Both conversions empty the fencer slots, fill them from the
 * block, and only then build the Cyrano match records, which read names and ids back from those
 * slots. Effect states the outcome; a finished pool or bout returns early with the later fields
 * left at their defaults.
 */
#include "link/ft_import.h"

#include "competition/name_format.h"
#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

// The match is exact, upper and lower case included, and takes both spellings of sabre. Other text
// gives no weapon rather than a default one.
std::optional<Weapon> WeaponOf(const QString& line) {
    if (line == QLatin1String("Foil")) return Weapon::Foil;
    if (line == QLatin1String("Epee")) return Weapon::Epee;
    if (line == QLatin1String("Sabre") || line == QLatin1String("Saber")) return Weapon::Sabre;
    return std::nullopt;
}

std::optional<DeFormat> FormatOf(const QString& line) {
    // Upper case first, so "2y" and "2Y" give the same format; an unknown code gives none.
    const QString code = line.toUpper();
    if (code == QLatin1String("3")) return DeFormat::ThreePeriods;
    if (code == QLatin1String("2Y")) return DeFormat::Youth10;
    if (code == QLatin1String("2V")) return DeFormat::TwoPeriods;
    if (code == QLatin1String("1B2OF3")) return DeFormat::BestOf3;
    return std::nullopt;
}

void FillFencer(const FtCompetitor& in, FencerRecord& f, const competition::NameOptions& names) {
    EmptyFencerSlot(f);
    f.FTFencerID = in.Id;
    f.FTText1 = in.Text1;
    SplitNames(in, f);
    f.ClubName = in.ClubName;
    f.ClubAbbrev = in.ClubAbbrev;
    f.FTText2 = in.Text2;
    f.CountryCode = in.CountryCode;
    // Stored as -1 for true and 0 for false. When the reply carries no flag, the slot keeps the
    // value it has after emptying.
    if (!in.Flag.isEmpty()) f.FTFlag = in.Flag == QLatin1String("True") ? -1 : 0;
    // Uses the names as SplitNames left them, so it must come after that call.
    f.DisplayName = competition::EntryDisplayName(f.LastName, f.FirstName, names);
    f.Withdrawn = 0;
    f.BlackCard = 0;
    LookUpCountry(f, true);
}

// A side of a match from fencer `f`.
void FillPart(CyranoPart& part, const FencerRecord& f, const QString& score, const QString& status) {
    // The family name goes out in capitals: "Smith" and "Anna" become "SMITH Anna". Part fields
    // not set here, such as cards and lights, keep what the record already held.
    Field(part, F::Name) = f.LastName.toUpper() + QLatin1Char(' ') + f.FirstName;
    Field(part, F::Id) = f.FTFencerID;
    Field(part, F::Nation) = f.CountryCode;
    Field(part, F::Score) = score;
    Field(part, F::Status) = status;
}

// Pool tableau, match and round are left unset, as a pool block covers many bouts and not one.
AssignmentText ValuesOf(const FtPoolBlock& b) {
    AssignmentText a;
    a.EventID = b.EventId;
    a.Phase = b.Phase;
    a.RefereeID = b.RefereeId;
    a.RefereeName = b.RefereeName;
    a.RefereeNation = b.RefereeNation;
    return a;
}

}  // namespace

void SplitNames(const FtCompetitor& in, FencerRecord& out) {
    out.LastName = Capitalised(in.LastName);
    out.FirstName = Capitalised(in.FirstName);
    out.MiddleName = Capitalised(in.MiddleName);
    // The first name has precedence, because a middle name found there stops the second pass.
    // "Anna Maria" with "De Witt" gives the middle name "Maria" and leaves "De Witt" whole; "Anna"
    // with "De Witt" gives the family name "De" and the middle name "Witt".
    for (QString* name : {&out.FirstName, &out.LastName}) {
        const qsizetype blank = name->indexOf(QLatin1Char(' '));
        if (!out.MiddleName.isEmpty() || blank < 0) continue;
        out.MiddleName = name->mid(blank + 1);
        name->truncate(blank);
    }
}

// Ends in one of three ways: a complete pool only clears, a pool without an open bout clears and
// goes back to waiting, and one with open bouts replaces the competition.
NewCompetition FromPoolBlock(const FtPoolBlock& block, const FtImportContext& context) {
    NewCompetition n;
    n.Mode = CompetitionMode::Pool;
    n.Fencers = context.Current;
    for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    if (block.Complete) {
        // The pool is over on the software's side: nothing to fence here.
        n.Effect = ImportEffect::ClearOnly;
        n.Mode = CompetitionMode::SingleBout;
        n.FencerCount = block.FencerCount;
        n.AssignedBoutComplete = true;
        return n;
    }
    n.FencerCount = block.FencerCount;
    n.BoutWeapon = WeaponOf(block.Weapon);
    n.Strip = block.Strip.toUpper();
    n.Assignment = ValuesOf(block);
    n.StartTime = block.StartTime;
    n.RefereeText = RefereeText(block.RefereeName, block.RefereeNation);
    n.AssignedText = QStringLiteral("Pool ") + context.PoolNumber;
    n.SheetTableau = n.AssignedText;
    // Competitor numbers count from 1 and must lie within the fencer table: number 1 goes to slot
    // 0.
    for (const FtCompetitor& c : block.Competitors) FillFencer(c, n.Fencers[c.Number - 1], context.Names);
    // Indexed by fencer number, so entry 0 is not written here.
    for (int i = 1; i <= n.FencerCount; ++i) n.ImportFencerIds[i] = n.Fencers[i - 1].FTFencerID;

    // Everyone meets everyone once: 6 fencers make 6 * 5 / 2 = 15 bouts.
    n.PoolBoutTotal = n.FencerCount >= 2 ? n.FencerCount * (n.FencerCount - 1) / 2 : 0;
    for (const FtBout& b : block.Bouts) {
        // Results are indexed by the bout number itself, while the order below uses the number
        // minus one.
        PoolBoutRecord& r = n.BoutResults[b.Number];
        r.BoutNumber = static_cast<std::int16_t>(b.Number);
        r.RightFencer = static_cast<std::int16_t>(b.Right);
        r.LeftFencer = static_cast<std::int16_t>(b.Left);
        r.RightScore = static_cast<std::int16_t>(b.RightScore.value_or(0));
        r.LeftScore = static_cast<std::int16_t>(b.LeftScore.value_or(0));
        r.RightWon = b.RightWon ? -1 : 0;
        r.LeftWon = b.LeftWon ? -1 : 0;
        pool::OrderRow& row = n.Order[b.Number - 1];
        // A bout is open until one side is marked as winner, whatever its score: 3 to 2 without a
        // winner is still to be fenced.
        if (!b.RightWon && !b.LeftWon) {
            row[pool::kRight] = static_cast<std::int16_t>(b.Right);
            row[pool::kLeft] = static_cast<std::int16_t>(b.Left);
            n.OrderLines << pool::EntryText(b.Right, b.Left);
        } else {
            // -1 on both sides marks a row whose bout is already decided.
            row[pool::kRight] = row[pool::kLeft] = -1;
            ++n.PoolBoutsDone;
        }
    }
    // Reached when each listed bout has a winner, and also when the reply listed no bouts. The
    // last received message is kept as the match, with its State set to "W".
    if (n.OrderLines.isEmpty()) {
        n.Effect = ImportEffect::ClearOnly;
        n.Mode = CompetitionMode::SingleBout;
        n.FencerCount = 0;
        n.CyranoState = LinkState::Waiting;
        n.AssignedText = QStringLiteral("All Bouts Complete");
        CyranoRecord waiting = context.LastReceived;
        Field(waiting, H::State) = QStringLiteral("W");
        n.CyranoMatch = waiting;
        return n;
    }

    std::vector<CyranoRecord> matches(static_cast<std::size_t>(std::max(n.PoolBoutTotal, 1)));
    // One record serves all rounds of the loop, so fields not set there stay as last received.
    // After the loop it holds the last bout built, which becomes the current match.
    CyranoRecord match = context.LastReceived;
    // 120 is the number of bouts among 16 fencers, 16 * 15 / 2.
    for (int m = 1; m <= n.PoolBoutTotal && m <= 120; ++m) {
        const PoolBoutRecord& r = n.BoutResults[m];
        Field(match, H::Match) = QString::number(m);
        Field(match, H::Round) = QString::number(m);
        Field(match, H::RefereeId) = block.RefereeId;
        Field(match, H::RefereeName) = block.RefereeName;
        Field(match, H::RefereeNation) = block.RefereeNation;
        // A bout the reply did not list names nobody.
        static const FencerRecord kNobody;
        const auto fencer = [&](int number) -> const FencerRecord& {
            return number >= 1 && number <= 16 ? n.Fencers[number - 1] : kNobody;
        };
        // SideStatus takes the side's own result first and the opponent's second, so the two calls
        // swap the arguments.
        FillPart(match.LeftFencer, fencer(r.LeftFencer), QString::number(r.LeftScore),
                 SideStatus(r.LeftWon, r.RightWon));
        FillPart(match.RightFencer, fencer(r.RightFencer), QString::number(r.RightScore),
                 SideStatus(r.RightWon, r.LeftWon));
        matches[m - 1] = match;
    }
    n.CyranoMatches = std::move(matches);
    n.CyranoMatch = match;
    n.CyranoState = LinkState::Active;
    n.Effect = ImportEffect::Replace;
    return n;
}

// A complete bout yields only a toast and changes nothing. Otherwise the two fencers, the running
// score, the priority and one Cyrano match are all taken from the block.
NewCompetition FromDEBlock(const FtDEBlock& block, const FtImportContext& context) {
    NewCompetition n;
    if (block.Complete) {
        n.Effect = ImportEffect::Nothing;
        n.AssignedBoutComplete = true;
        n.ToastText = QStringLiteral("That bout is complete.");
        n.ToastCaption = QStringLiteral("Bout complete");
        return n;
    }
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::DirectElimination;
    n.FencerCount = 2;
    n.Fencers = context.Current;
    for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    // Right goes to slot 0 and left to slot 1; the FillPart calls further down rely on this.
    FillFencer(block.Right, n.Fencers[0], context.Names);
    FillFencer(block.Left, n.Fencers[1], context.Names);
    n.DEFormat = FormatOf(block.Format);
    n.FTDEBout = block.Bout;
    n.AssignmentReady = true;
    n.BoutWeapon = WeaponOf(block.Weapon);
    n.Strip = block.Strip.toUpper();
    AssignmentText a;
    a.EventID = block.EventId;
    a.Phase = block.Phase;
    a.PoolTableau = block.PoolTableau;
    a.Match = block.Match;
    a.Round = block.Round;
    a.RefereeID = block.RefereeId;
    a.RefereeName = block.RefereeName;
    a.RefereeNation = block.RefereeNation;
    n.Assignment = a;
    n.StartTime = block.StartTime;
    n.RefereeText = RefereeText(block.RefereeName, block.RefereeNation);
    n.AssignedText = QStringLiteral("DE ") + block.Bout;
    n.SheetTableau = block.PoolTableau;
    n.DEBout = {block.RightScore, block.LeftScore, block.RightWon, block.LeftWon};
    // A bout under way at the software goes on here from its score.
    n.ScoreRight = block.RightScore;
    n.ScoreLeft = block.LeftScore;
    // 1 stands for the right side, -1 for the left and 0 for no priority, which any other text
    // gives as well.
    if (block.Priority == QLatin1String("R"))
        n.Priority = 1;
    else if (block.Priority == QLatin1String("L"))
        n.Priority = -1;
    else
        n.Priority = 0;
    // The second value decides whether there is a mark at all, and a missing first one counts as
    // 0: 1000 and 250 give 1250, 250 alone gives 250. The cast comes before the addition so that
    // the sum is made in 64 bits.
    if (block.PClockSecond)
        n.PClockMarkMs = static_cast<std::int64_t>(block.PClockFirst.value_or(0)) + *block.PClockSecond;

    // Starts as a copy, so header fields not overwritten below stay as they were in the last DISP.
    CyranoRecord match = context.LastDisp;
    Field(match, H::Competition) = a.EventID;
    Field(match, H::Phase) = a.Phase;
    Field(match, H::PoolTableau) = a.PoolTableau;
    Field(match, H::Match) = a.Match;
    Field(match, H::Round) = a.Round;
    Field(match, H::RefereeId) = a.RefereeID;
    Field(match, H::RefereeName) = a.RefereeName;
    Field(match, H::RefereeNation) = a.RefereeNation;
    // A missing score stays empty text here, whereas a pool bout without a score is sent as 0.
    const auto score = [](const std::optional<int>& s) { return s ? QString::number(*s) : QString(); };
    FillPart(match.LeftFencer, n.Fencers[1], score(block.LeftScore), SideStatus(block.LeftWon, block.RightWon));
    FillPart(match.RightFencer, n.Fencers[0], score(block.RightScore), SideStatus(block.RightWon, block.LeftWon));
    n.CyranoMatch = match;
    n.CyranoMatches = std::vector<CyranoRecord>{match, CyranoRecord{}};
    n.CyranoState = LinkState::Active;
    return n;
}

std::vector<NewCompetition> ImportReply(const FtReply& reply, const FtImportContext& context) {
    // Room for exactly the competitions made: one per Pool or DE block, one per run of Team
    // blocks. A reply of many Team lines must not reserve a competition for each.
    std::size_t made = 0;
    // A Team block counts only where a run begins: Pool, Team, Team, DE makes 3.
    for (std::size_t b = 0; b < reply.Blocks.size(); ++b)
        if (reply.Blocks[b].Kind != BlockKind::Team || b == 0 || reply.Blocks[b - 1].Kind != BlockKind::Team) ++made;
    std::vector<NewCompetition> out;
    out.reserve(made);
    for (const FtBlock& block : reply.Blocks) {
        if (block.Kind == BlockKind::Pool) {
            out.push_back(FromPoolBlock(block.Pool, context));
        } else if (block.Kind == BlockKind::DE) {
            out.push_back(FromDEBlock(block.DE, context));
        } else {
            // A run of "Team" blocks switches the mode once: a reply of nothing but such lines
            // must not cost a competition and a save per line.
            if (!out.empty() && out.back().Effect == ImportEffect::TeamMode) continue;
            // Only this branch sets TeamMode, so finding it on the last entry means the same run
            // goes on. That keeps the number of entries equal to the count reserved above.
            NewCompetition& team = out.emplace_back();
            team.Effect = ImportEffect::TeamMode;
            team.Mode = CompetitionMode::Team;
        }
    }
    // Attached to one entry only, so the notices of a reply with several blocks are not repeated.
    if (!out.empty()) out.front().Notices = reply.Notices;
    return out;
}

}  // namespace kaq::link
