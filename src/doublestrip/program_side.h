#pragma once
#include "doublestrip/link_seams.h"

namespace kaq::pool {
class PoolSheet;
}
namespace kaq::elimination {
class DeTableau;
}

// The double strip's view of this program: the strip's name, its competition, its pool sheet,
// the engine's weapon and sounds, and the competition sheets.
namespace kaq::doublestrip {

class ProgramSide final : public StripSide {
public:
    QString StripName() const override;
    CompetitionMode Mode() const override;
    BoutType CurrentBoutType() const override;
    Weapon CurrentWeapon() const override;
    bool TournamentLinkOn() const override;
    FencerRecord Fencer(int number) const override;
    PoolFacts Pool() const override;
    TableauFacts Tableau() const override;
    int TouchLimit() const override;
    bool BoardBoutBegun() const override;
    RecordOutcome RecordResult(const PartnerResult& result) override;
    void BoutHandedOut() override;
    void BoutReturned(bool masterWaiting) override;
    void SetUpPartnerBout(const PartnerBout& bout) override;
    std::optional<std::pair<ResultSide, ResultSide>> ServedResult() const override;
    void ClearCompetition() override;
    void KeepStatus() override;
    void PlaySound(int slot) override;
    void Notice(const QString& text) override;

private:
    static pool::PoolSheet* Sheet();
    static elimination::DeTableau* Tableaux();
};

}  // namespace kaq::doublestrip
