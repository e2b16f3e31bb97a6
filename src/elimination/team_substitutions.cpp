#include "board/board_procedures.h"
#include "competition/fencer_entry.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "elimination/team_match.h"
#include "engine/bout_change_table.h"
#include "engine/status_files.h"

// Substituting a team's reserve for one relay bout, which buttons may do it, and the removal of
// a team's current fencer: the reserve takes over for the rest of the match, or the team forfeits.
namespace kaq::elimination {
void TeamMatch::RefreshEntryRows() {
    competition::Entry().TablesChanged();
}

void TeamMatch::Substitute(Team team) {
    const int bout = Competition().TeamBout;
    const auto members = MembersOfPair(model_.RoundPair, state_.TeamSidesSwapped);
    if (!members || bout < 1 || bout > kRelayBouts) return;
    const int member = team == Team::A ? members->MemberA : members->MemberB;
    const auto box = BoxOfMember(team, member, state_.TeamNumbersSwitched);
    auto& names = team == Team::A ? model_.NameA : model_.NameB;
    if (!box || names[3].isEmpty()) return;
    (team == Team::A ? state_.TeamAUp : state_.TeamBUp) = member;

    (team == Team::A ? model_.TeamAUp : model_.TeamBUp) = names[3];
    auto& fencers = Competition().Fencers;
    FencerRecord& memberRecord = fencers[FencerOfBox(team, *box) - 1];
    FencerRecord& reserveRecord = fencers[FencerOfBox(team, 3) - 1];
    std::swap(memberRecord, reserveRecord);
    names[*box] = memberRecord.DisplayName;
    names[3] = reserveRecord.DisplayName;
    RefreshEntryRows();
    ShowPairOnBoard();

    if (!model_.NoLimitSubs) (team == Team::A ? model_.SubAEnabled : model_.SubBEnabled) = false;
    bool& flag = team == Team::A ? state_.TeamASubstituted : state_.TeamBSubstituted;
    flag = !flag;
    // The tournament software hears the relay with the reserve in: the link's report marks him
    // from the substitutions the sheet answers.
    if (Link().ProtocolOn()) engine::RaiseBoutChange({BoutPart::Report});
    engine::SaveStatus(QStringLiteral("status"));
    Mirror();
}

void TeamMatch::CheckSubEnabled() {
    const int bout = Competition().TeamBout;
    for (Team team : {Team::A, Team::B}) {
        const bool reserve = !(team == Team::A ? model_.NameA : model_.NameB)[3].isEmpty();
        const bool substituted = team == Team::A ? state_.TeamASubstituted : state_.TeamBSubstituted;
        bool& enabled = team == Team::A ? model_.SubAEnabled : model_.SubBEnabled;
        bool& visible = team == Team::A ? model_.ReserveAVisible : model_.ReserveBVisible;
        if (Link().ProtocolOn()) {
            enabled = !substituted;
            visible = !substituted;
            continue;
        }
        visible = reserve;
        if (!reserve)
            enabled = false;
        else if (!model_.NoLimitSubs && substituted)
            enabled = false;
        else if (bout < 9)
            enabled = true;
    }
    Mirror();
}

void TeamMatch::SetNoLimitSubs(bool checked) {
    model_.NoLimitSubs = checked;
    CheckSubEnabled();
}

void TeamMatch::Withdraw(Team team) {
    int& bout = Competition().TeamBout;
    const int member = team == Team::A ? state_.TeamAUp : state_.TeamBUp;
    const auto box = BoxOfMember(team, member, state_.TeamNumbersSwitched);
    if (!box || bout < 1 || bout > kRelayBouts) return;
    auto& fencers = Competition().Fencers;
    FencerRecord& fencer = fencers[FencerOfBox(team, *box) - 1];
    const QString name = fencer.DisplayName;
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    bool& forfeited = team == Team::A ? state_.TeamAForfeited : state_.TeamBForfeited;
    const bool reserveCanTakeOver = (team == Team::A ? model_.SubAEnabled : model_.SubBEnabled) && !Link().On();
    if (reserveCanTakeOver) {
        if (prompter_.Ask(QStringLiteral("Do you really want to remove ") + name + QStringLiteral(" from the team?"),
                          yes, no, team == Team::A ? QStringLiteral("Remove?") : QStringLiteral("Remove")) == 2)
            return;
        fencer.Withdrawn = -1;
    } else {
        if (prompter_.Ask(QStringLiteral("Removing ") + name + QStringLiteral(" will also be a team forfeit"), yes, no,
                          QStringLiteral("Remove?")) == 2)
            return;
        fencer.Withdrawn = -1;
        forfeited = true;
        bout = 10;
    }
    const QString blackCardQuestion = forfeited ? QStringLiteral("Is this removal a Black Card? ")
                                                : QStringLiteral("Is this removal a Black Card and a Team forfeit? ");
    if (prompter_.Ask(blackCardQuestion, yes, no, QStringLiteral("Issue Black Card?")) == 1) {
        fencer.BlackCard = -1;
        forfeited = true;
        bout = 10;
    }
    if (Link().On()) Link().SendInfo('E');
    if (forfeited) {
        // The end of the match: the other team's box reads "Winners", the board is blank.
        ShowTeamRelayBout(true);
    } else {
        // The reserve takes the member's box and record for the rest of the match; the member's
        // record, marked withdrawn, stays in the reserve's slot so the results still name him.
        auto& names = team == Team::A ? model_.NameA : model_.NameB;
        (team == Team::A ? model_.TeamAUp : model_.TeamBUp) = names[3];
        names[*box] = names[3];
        names[3].clear();
        std::swap(fencer, fencers[FencerOfBox(team, 3) - 1]);
        --Competition().FencerCount;
        RefreshEntryRows();
        ShowPairOnBoard();
    }
    CheckSubEnabled();
    engine::SaveStatus(QStringLiteral("status"));
    Mirror();
}

}  // namespace kaq::elimination
