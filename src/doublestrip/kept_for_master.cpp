#include "doublestrip/kept_for_master.h"

#include <QStringList>

#include "doublestrip/result_check.h"

namespace kaq::doublestrip {
namespace {

const QString kRefused = QStringLiteral("Refused");
const QString kQuiet = QStringLiteral("Quiet");
// The place of the bout served is kept as the master's message that said it.
const QString kMasterLine = QStringLiteral("|KAQDS|DSMaster|");
// The master's host follows it.
const QString kFromLine = QStringLiteral("|From|");
// Then whether the master of the result kept reads more than the four kinds, and the further
// results kept.
const QString kReadsMoreLine = QStringLiteral("|ReadsMore|");
const QString kKeptKind = QStringLiteral("Kept");
const QString kKeptLine = QLatin1Char('|') + kKeptKind + QLatin1Char('|');
const QString kReadsMore = QStringLiteral("More");
const QString kReadsFour = QStringLiteral("Four");
// A further result's line: its kind and check, whether it was refused, what its master reads, its
// host, the result's fields after its kind, and those of its hand-out, when known.
constexpr int kKeptHead = 4;
constexpr int kResultFields = 22;
constexpr int kHandOutFields = 23;
// The partner's lines come first; a master's hand-outs follow them.
constexpr int kPartnerLines = 5;
// The hand-out and host of the bout served, when results are kept beside it: the host, then the
// hand-out's fields after its kind, when known.
const QString kServedKind = QStringLiteral("Served");

// A standing as its line or field keeps it.
QString StandingWord(KeptStanding standing) {
    switch (standing) {
    case KeptStanding::Unreached: return {};
    case KeptStanding::Refused: return kRefused;
    case KeptStanding::Quiet: return kQuiet;
    }
    return {};
}

std::optional<KeptStanding> StandingOf(const QString& word) {
    if (word.isEmpty()) return KeptStanding::Unreached;
    if (word == kRefused) return KeptStanding::Refused;
    if (word == kQuiet) return KeptStanding::Quiet;
    return std::nullopt;
}

// A result line as far as it reads: both names and scores, "?" for what is not there.
QString ResultLineAsRead(const QString& line) {
    const QStringList f = SplitFields(line);
    const auto at = [&](int i) { return f.value(i).isEmpty() ? QStringLiteral("?") : f.value(i); };
    return QStringLiteral("%1 %2 - %3 %4").arg(at(6), at(10), at(15), at(19));
}

template <typename Kind>
std::optional<Kind> Read(const QString& line) {
    const std::optional<Message> m = ParseMessage(line);
    if (!m || !std::holds_alternative<Kind>(*m)) return std::nullopt;
    return std::get<Kind>(*m);
}

// A message's fields after its kind.
QStringList BodyOf(const QString& message) {
    return SplitFields(message).mid(2);
}

// A message of `kind` from the fields after its kind.
QString MessageOf(const QString& kind, const QStringList& body) {
    return QLatin1Char('|') + kTag + QLatin1Char('|') + kind + QLatin1Char('|') + body.join(QLatin1Char('|')) +
           QLatin1Char('|');
}

QString KeptLine(const ResultKept& k) {
    QStringList fields{StandingWord(k.Standing), k.MasterReadsMore ? kReadsMore : kReadsFour, k.MasterAddress};
    fields << BodyOf(BuildDSDoneMessage(k.Result));
    if (k.HandOut) fields << BodyOf(BuildDSToDoMessage(*k.HandOut));
    return CheckedLine(kKeptKind, fields);
}

std::optional<ResultKept> ReadKeptLine(const QString& line) {
    const std::optional<QStringList> f = CheckedFields(line, true);
    if (!f || f->value(0) != kKeptKind) return std::nullopt;
    const qsizetype size = f->size();
    if (size != kKeptHead + kResultFields && size != kKeptHead + kResultFields + kHandOutFields) return std::nullopt;
    ResultKept k;
    const std::optional<KeptStanding> standing = StandingOf(f->at(1));
    if (!standing) return std::nullopt;
    k.Standing = *standing;
    if (f->at(2) != kReadsMore && f->at(2) != kReadsFour) return std::nullopt;
    k.MasterReadsMore = f->at(2) == kReadsMore;
    if (!f->at(3).isEmpty() && !IsHost(f->at(3))) return std::nullopt;
    k.MasterAddress = f->at(3);
    const std::optional<DoneMessage> result = Read<DoneMessage>(MessageOf(kDone, f->mid(kKeptHead, kResultFields)));
    if (!result) return std::nullopt;
    k.Result = *result;
    if (size > kKeptHead + kResultFields) {
        k.HandOut = Read<ToDoMessage>(MessageOf(kToDo, f->mid(kKeptHead + kResultFields)));
        if (!k.HandOut) return std::nullopt;
    }
    return k;
}

// The fencer of a result and of a hand-out are one: the four names a result carries agree.
bool SameFencer(const ResultSide& side, const FencerBlock& block) {
    return side.DisplayName == block.DisplayName && side.LastName == block.LastName &&
           side.FirstName == block.FirstName && side.MiddleName == block.MiddleName;
}

QString ServedLine(const KeptForMaster& kept) {
    QStringList fields{kept.MasterAddress};
    if (kept.HandOut) fields << BodyOf(BuildDSToDoMessage(*kept.HandOut));
    return KindCheckedLine(kServedKind, fields);
}

// The hand-out and host of the bout served, from their line; false when it does not read.
bool ReadServedLine(const QStringList& f, KeptForMaster& kept) {
    if (f.size() != 2 && f.size() != 2 + kHandOutFields) return false;
    if (!f[1].isEmpty() && !IsHost(f[1])) return false;
    kept.MasterAddress = f[1];
    if (f.size() == 2) return true;
    kept.HandOut = Read<ToDoMessage>(MessageOf(kToDo, f.mid(2)));
    return kept.HandOut.has_value();
}

}  // namespace

QString EncodeKept(const KeptForMaster& kept) {
    if (kept.ServedMaster.isEmpty() && kept.Results.empty() && kept.HandOuts.Empty() && kept.Aside.isEmpty()) return {};
    // The first result stands where an earlier version reads it, with its hand-out and host in the
    // place of the bout served's.
    const ResultKept* first = kept.Results.empty() ? nullptr : &kept.Results.front();
    const std::optional<ToDoMessage>& handOut = first ? first->HandOut : kept.HandOut;
    const QString& from = first ? first->MasterAddress : kept.MasterAddress;
    QStringList lines{kept.ServedMaster, kept.ServedToken};
    lines << (first ? BuildDSDoneMessage(first->Result) : QString())
          << (first ? StandingWord(first->Standing) : QString())
          << (handOut ? BuildDSToDoMessage(*handOut) : QString());
    if (kept.Place) lines << BuildDSMasterMessage(*kept.Place);
    if (!from.isEmpty()) lines << kFromLine + from + QLatin1Char('|');
    if (first && first->MasterReadsMore) lines << kReadsMoreLine;
    for (std::size_t i = 1; i < kept.Results.size(); ++i) lines << KeptLine(kept.Results[i]);
    if (first && !kept.ServedMaster.isEmpty() && (kept.HandOut || !kept.MasterAddress.isEmpty()))
        lines << ServedLine(kept);
    lines << EncodeHandOuts(kept.HandOuts) << kept.Aside;
    while (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

std::optional<KeptForMaster> DecodeKept(const QString& text, QString* why) {
    const auto fail = [&](const QString& reason) -> std::optional<KeptForMaster> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    KeptForMaster kept;
    kept.ServedMaster = lines.value(0);
    kept.ServedToken = lines.value(1);
    std::optional<ResultKept> first;
    if (const QString line = lines.value(2); !line.isEmpty()) {
        const std::optional<DoneMessage> result = Read<DoneMessage>(line);
        if (!result)
            return fail(QStringLiteral("the double-strip result kept for its master, %1, does not read")
                            .arg(ResultLineAsRead(line)));
        first = ResultKept{*result};
    }
    if (const QString line = lines.value(3); !line.isEmpty()) {
        const std::optional<KeptStanding> standing = StandingOf(line);
        if (!standing || !first)
            return fail(QStringLiteral("the master's answer for the double-strip result kept, \"%1\", does not read")
                            .arg(line.left(40)));
        first->Standing = *standing;
    }
    std::optional<ToDoMessage> handOut;
    if (const QString line = lines.value(4); !line.isEmpty()) {
        handOut = Read<ToDoMessage>(line);
        if (!handOut) return fail(QStringLiteral("the double-strip bout handed to this strip does not read"));
    }
    qsizetype at = kPartnerLines;
    if (const QString line = lines.value(at); line.startsWith(kMasterLine)) {
        kept.Place = Read<MasterMessage>(line);
        if (!kept.Place)
            return fail(QStringLiteral("where the double-strip bout served lies on its master does not read"));
        ++at;
    }
    QString from;
    if (const QString line = lines.value(at); line.startsWith(kFromLine)) {
        const QStringList f = SplitFields(line);
        if (f.size() != 2 || !IsHost(f.value(1)) || line != kFromLine + f.value(1) + QLatin1Char('|'))
            return fail(
                QStringLiteral("the host of the double-strip master served, \"%1\", does not read").arg(line.left(40)));
        from = f.value(1);
        ++at;
    }
    if (lines.value(at) == kReadsMoreLine) {
        if (!first) return fail(QStringLiteral("what the master of no double-strip result reads is kept"));
        first->MasterReadsMore = true;
        ++at;
    }
    // The hand-out and host stand for the first result's, or the bout served's when none is kept.
    if (first) {
        first->HandOut = handOut;
        first->MasterAddress = from;
        kept.Results.push_back(*first);
    } else {
        kept.HandOut = handOut;
        kept.MasterAddress = from;
    }
    for (; lines.value(at).startsWith(kKeptLine); ++at) {
        const QString& line = lines[at];
        const std::optional<ResultKept> more = ReadKeptLine(line);
        if (!more) {
            const QStringList f = SplitFields(line);
            return fail(QStringLiteral("a double-strip result kept for its master, %1, does not read")
                            .arg(ResultLineAsRead(MessageOf(kDone, f.mid(kKeptHead + 1)))));
        }
        // The first result kept stands in its own line.
        if (!first) return fail(QStringLiteral("a double-strip result is kept beside none"));
        kept.Results.push_back(*more);
    }
    // Lines of a kind each: the bout served's, a master's hand-outs, and a later version's.
    QStringList handOutLines;
    for (; at < lines.size(); ++at) {
        const QString& line = lines[at];
        const QString kind = line.startsWith(QLatin1Char('|')) ? DSField(line) : QString();
        if (kind == kServedKind) {
            const std::optional<QStringList> f = KindCheckedFields(line);
            if (!f || !first || kept.ServedMaster.isEmpty() || !ReadServedLine(*f, kept))
                return fail(QStringLiteral("the double-strip bout served beside a result kept does not read"));
        } else if (IsHandOutsKind(kind)) {
            handOutLines << line;
        } else if (KindCheckedFields(line)) {
            kept.Aside << line;
        } else {
            return fail(QStringLiteral("a double-strip bout this strip handed out does not read"));
        }
    }
    if (!handOutLines.isEmpty()) {
        const std::optional<HandOutsKept> handOuts = DecodeHandOuts(handOutLines);
        if (!handOuts) return fail(QStringLiteral("a double-strip bout this strip handed out does not read"));
        kept.HandOuts = *handOuts;
    }
    return kept;
}

QString ResultLine(const DoneMessage& r) {
    return QStringLiteral("%1 %2 - %3 %4")
        .arg(r.Right.DisplayName, QString::number(r.Right.Score), r.Left.DisplayName, QString::number(r.Left.Score));
}

QString KeptResultFault(const KeptForMaster& kept, const std::function<std::optional<int>(int)>& limitOf) {
    for (const ResultKept& k : kept.Results) {
        const DoneMessage& r = k.Result;
        const auto fault = [&](const QString& why) {
            return QStringLiteral("the double-strip result kept for Strip %1, %2, cannot be its bout's: %3")
                .arg(r.Master, ResultLine(r), why);
        };
        const std::optional<int> limit = limitOf(r.BoutType);
        if (!limit) return fault(QStringLiteral("no partner fences a bout of type %1").arg(r.BoutType));
        // A status of an earlier version kept no hand-out: only the scores can be checked.
        if (k.HandOut && (k.HandOut->Token != r.Token || k.HandOut->Master != r.Master))
            return fault(QStringLiteral("it is not the result of the bout handed to this strip"));
        const QString why =
            k.HandOut ? ResultFault(r, k.HandOut->Right, k.HandOut->Left, *limit) : ScoreFault(r, *limit);
        if (!why.isEmpty()) return fault(why);
    }
    return {};
}

bool HandsOutTheBoutOf(const ToDoMessage& handOut, const ResultKept& kept) {
    const DoneMessage& r = kept.Result;
    return handOut.Master == r.Master && handOut.BoutType == r.BoutType && SameFencer(r.Right, handOut.Right) &&
           SameFencer(r.Left, handOut.Left);
}

}  // namespace kaq::doublestrip
