#include "doublestrip/kept_for_master.h"

#include <QStringList>

namespace kaq::doublestrip {
namespace {

const QString kRefused = QStringLiteral("Refused");

}  // namespace

QString EncodeKept(const KeptForMaster& kept) {
    if (kept.ServedMaster.isEmpty() && !kept.Result) return {};
    QStringList lines{kept.ServedMaster, kept.ServedToken};
    if (kept.Result) lines << BuildDSDoneMessage(*kept.Result) << (kept.Refused ? kRefused : QString());
    return lines.join(QLatin1Char('\n'));
}

KeptForMaster DecodeKept(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    KeptForMaster kept;
    kept.ServedMaster = lines.value(0);
    kept.ServedToken = lines.value(1);
    if (const std::optional<Message> m = ParseMessage(lines.value(2)); m && std::holds_alternative<DoneMessage>(*m)) {
        kept.Result = std::get<DoneMessage>(*m);
        kept.Refused = lines.value(3) == kRefused;
    }
    return kept;
}

QString ResultLine(const DoneMessage& r) {
    return QStringLiteral("%1 %2 - %3 %4")
        .arg(r.Right.DisplayName, QString::number(r.Right.Score), r.Left.DisplayName, QString::number(r.Left.Score));
}

}  // namespace kaq::doublestrip
