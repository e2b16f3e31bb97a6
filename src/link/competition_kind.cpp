/*
 * Sorts a match by its header fields, Type overriding Phase and PoolTableau.
 */
#include "link/competition_kind.h"

namespace kaq::link {

CompetitionMode CompetitionKindOf(const CyranoRecord& match, TakeUp way) {
    if (Field(match, H::Type) == QLatin1String("T")) return CompetitionMode::Team;
    const QString pt = Field(match, H::PoolTableau);
    // Without such a Phase, an empty PoolTableau means a pool when walked, else a DE bout; isEmpty
    // guards pt[0].
    const bool pool = Field(match, H::Phase).startsWith(QLatin1Char('1')) ||
                      (way == TakeUp::Walk ? !pt.startsWith(QLatin1Char('T')) : !pt.isEmpty() && pt[0].isDigit());
    return pool ? CompetitionMode::Pool : CompetitionMode::DirectElimination;
}

}  // namespace kaq::link
