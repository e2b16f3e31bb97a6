#include "doublestrip/kept_for_master.h"

#include <QHostAddress>
#include <QStringList>

#include "doublestrip/result_check.h"

namespace kaq::doublestrip {
namespace {

const QString kRefused = QStringLiteral("Refused");
// The place of the bout served is kept as the master's message that said it.
const QString kMasterLine = QStringLiteral("|KAQDS|DSMaster|");
// The master's host follows it.
const QString kFromLine = QStringLiteral("|From|");
// The partner's lines come first; a master's hand-outs follow them.
constexpr int kPartnerLines = 5;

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

}  // namespace

QString EncodeKept(const KeptForMaster& kept) {
    if (kept.ServedMaster.isEmpty() && !kept.Result && kept.HandOuts.Empty()) return {};
    QStringList lines{kept.ServedMaster, kept.ServedToken};
    lines << (kept.Result ? BuildDSDoneMessage(*kept.Result) : QString()) << (kept.Refused ? kRefused : QString())
          << (kept.HandOut ? BuildDSToDoMessage(*kept.HandOut) : QString());
    if (kept.Place) lines << BuildDSMasterMessage(*kept.Place);
    if (!kept.MasterAddress.isEmpty()) lines << kFromLine + kept.MasterAddress + QLatin1Char('|');
    lines << EncodeHandOuts(kept.HandOuts);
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
    if (const QString line = lines.value(2); !line.isEmpty()) {
        kept.Result = Read<DoneMessage>(line);
        if (!kept.Result)
            return fail(QStringLiteral("the double-strip result kept for its master, %1, does not read")
                            .arg(ResultLineAsRead(line)));
    }
    if (const QString line = lines.value(3); !line.isEmpty()) {
        if (line != kRefused || !kept.Result)
            return fail(QStringLiteral("the master's answer for the double-strip result kept, \"%1\", does not read")
                            .arg(line.left(40)));
        kept.Refused = true;
    }
    if (const QString line = lines.value(4); !line.isEmpty()) {
        kept.HandOut = Read<ToDoMessage>(line);
        if (!kept.HandOut) return fail(QStringLiteral("the double-strip bout handed to this strip does not read"));
    }
    qsizetype handOutsFrom = kPartnerLines;
    if (const QString line = lines.value(kPartnerLines); line.startsWith(kMasterLine)) {
        kept.Place = Read<MasterMessage>(line);
        if (!kept.Place)
            return fail(QStringLiteral("where the double-strip bout served lies on its master does not read"));
        ++handOutsFrom;
    }
    if (const QString line = lines.value(handOutsFrom); line.startsWith(kFromLine)) {
        const QStringList f = SplitFields(line);
        const QHostAddress host(f.value(1));
        if (f.size() != 2 || host.protocol() != QAbstractSocket::IPv4Protocol || host.toString() != f.value(1) ||
            line != kFromLine + f.value(1) + QLatin1Char('|'))
            return fail(
                QStringLiteral("the host of the double-strip master served, \"%1\", does not read").arg(line.left(40)));
        kept.MasterAddress = f.value(1);
        ++handOutsFrom;
    }
    if (lines.size() > handOutsFrom) {
        const std::optional<HandOutsKept> handOuts = DecodeHandOuts(lines.mid(handOutsFrom));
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
    if (!kept.Result) return {};
    const DoneMessage& r = *kept.Result;
    const auto fault = [&](const QString& why) {
        return QStringLiteral("the double-strip result kept for Strip %1, %2, cannot be its bout's: %3")
            .arg(r.Master, ResultLine(r), why);
    };
    const std::optional<int> limit = limitOf(r.BoutType);
    if (!limit) return fault(QStringLiteral("no partner fences a bout of type %1").arg(r.BoutType));
    // A status of an earlier version kept no hand-out: only the scores can be checked.
    if (kept.HandOut && (kept.HandOut->Token != r.Token || kept.HandOut->Master != r.Master))
        return fault(QStringLiteral("it is not the result of the bout handed to this strip"));
    const QString why =
        kept.HandOut ? ResultFault(r, kept.HandOut->Right, kept.HandOut->Left, *limit) : ScoreFault(r, *limit);
    return why.isEmpty() ? QString() : fault(why);
}

}  // namespace kaq::doublestrip
