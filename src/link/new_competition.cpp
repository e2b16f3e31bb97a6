/*
 * Small helpers that shape imported text for records and sheets; LookUpCountry alone writes into
 * the fencer it is given.
 */
#include "link/new_competition.h"

#include "competition/lookup_lists.h"

namespace kaq::link {

QString Capitalised(const QString& name) {
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString RefereeText(const QString& name, const QString& nation) {
    if (name.isEmpty() || nation.isEmpty()) return name;
    return name + QStringLiteral(" (") + nation + QLatin1Char(')');
}

QString SideStatus(bool won, bool otherWon) {
    if (won) return QStringLiteral("V");
    return otherWon ? QStringLiteral("D") : QStringLiteral("U");
}

void LookUpCountry(FencerRecord& fencer, bool lastWins) {
    const auto& countries = competition::Lookups().Countries;
    for (std::size_t c = 1; c < countries.size(); ++c) {
        // A blank code is skipped outright, so a fencer without a country cannot take the flag of
        // a row whose own code is blank.
        if (countries[c].CountryCode != fencer.CountryCode || fencer.CountryCode.isEmpty()) continue;
        fencer.FlagName = countries[c].FlagName;
        if (!lastWins) return;
    }
}

}  // namespace kaq::link
