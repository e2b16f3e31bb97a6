#include "core/factory_reset.h"

#include "core/bout_engine.h"
#include "core/data_folder.h"
#include "core/operator_input.h"
#include "core/status_store.h"

namespace kaq {
namespace {

// The saved status a factory reset shows: an empty single bout of one period with foil on
// strip "# 1", left and right un-flipped; the engine adds the clock as start-up left it. Fields
// of other subsystems stay as they are.
void PutFactoryStatus(StatusRecord& s) {
    s.PeriodCount = 1;
    s.CurrentPeriod = 1;
    s.BoutOver = false;
    s.PriorityMinute = false;
    s.ScoreLeftText = s.ScoreRightText = QStringLiteral("0");
    s.CardLeft = s.CardRight = 0;
    s.PriorityRight = s.PriorityLeft = false;
    s.Weapon = Weapon::Foil;
    s.Marker = 0;
    s.BestOf3Match = 1;
    s.StripName = QStringLiteral("# 1");
    s.FencerCount = s.DEFencerCount = 0;
    s.CompetitionMode = CompetitionMode::SingleBout;
    s.BoutType = BoutType::SingleBout;
    s.CurrentPoolBout = s.PoolBoutsToGo = 0;
    s.TournamentID.clear();
    s.AssignmentEventIDText.clear();
    s.PoolID.clear();
    s.FencerListSource.clear();
    s.BoutListIndex = s.SkippedListIndex = s.DE8BoutNumber = s.DEBoutCount = 0;
    s.BestOf3Decided = false;
    s.TeamBScore = s.TeamAScore = 0;
    s.TeamBSubstituted = s.TeamASubstituted = false;
    s.BestOf3WinsLeft = s.BestOf3WinsRight = 0;
    s.SidesFlipped = false;
}

}  // namespace

void RestoreFactoryDefaults() {
    Engine().PlaySound(0);

    const QString data = DataFolderPath();
    for (const QString& name :
         {QStringLiteral("defaults.kaq"), kStatusFile, kBoutStatusFile, QStringLiteral("remote.kaq"), kUndoFile})
        DeleteFileAnyCase(data, name);
    DropPreviousStatus();
    DeleteFileAnyCase(SoundsFolderPath(), QStringLiteral("sounds.kaq"));

    // With defaults.kaq gone the start-up takes the built-in values and the FIE timings.
    Engine().StartUp();
    Engine().FactoryScoringSettings();
    Engine().FactoryRepeaterSettings();
    Input().FactoryRemoteSettings();

    PutFactoryStatus(SavedStatus());
    Engine().PutFactoryBout(SavedStatus());
    Engine().ShowSavedStatus();
    Input().FactoryRemoteKeys();
}

}  // namespace kaq
