#include "engine/bout_hooks.h"

namespace kaq::engine {
namespace {

// Every entry needs a callable here, since calling an empty std::function throws
// std::bad_function_call.
BoutHooks PlainHooks() {
    BoutHooks h;
    h.CompleteBout = [] {};
    h.ShowTeamSheet = [] {};
    h.SubstituteTeamA = [] {};
    h.SubstituteTeamB = [] {};
    h.TeamASubstituted = [] { return false; };
    h.TeamBSubstituted = [] { return false; };
    h.FencerCount = [] { return 0; };
    h.PoolBoutsToGo = [] { return 0; };
    h.DE8BoutNumber = [] { return 1; };
    h.FlipSides = [] {};
    // Looks FlipSides up at call time, so an owner that assigns only FlipSides gets its own
    // exchange here too.
    h.FlipSidesRestoring = [] { BoutHooksRef().FlipSides(); };
    h.ShowFencers = [](int, int) {};
    h.SetBoutFormat = [] {};
    h.ShowRestoredFormat = [](const QString&, bool) {};
    h.ShowClock = [] {};
    h.ShowShotClock = [] {};
    h.ShowScores = [] {};
    h.ShowCards = [] {};
    h.ShowPriorityMarks = [] {};
    h.ShowNextFlasher = [] {};
    h.ShowPeriodOptions = [] {};
    h.ShowPCardIndicators = [] {};
    h.PointAtStartButton = [] {};
    h.ShowToast = [](const QString&, const QString&) {};
    h.OpenUpNextFrame = [] {};
    h.HideUpNextFrame = [] {};
    h.UpNextOpening = [] { return false; };
    h.CrawlRunning = [] { return false; };
    h.CyranoState = [] { return QStringLiteral("Off"); };
    h.CyranoProtocolOn = [] { return false; };
    h.SetCyranoStopwatch = [](const QString&) {};
    h.DSLinkActive = [] { return false; };
    h.DSServing = [] { return false; };
    h.OfferDoubleStrip = [] {};
    return h;
}

BoutHooks gHooks = PlainHooks();

}  // namespace

BoutHooks& BoutHooksRef() { return gHooks; }

// Assigns into the same object, so references from BoutHooksRef stay valid, but every owner's
// entry is lost until assigned again.
void ResetBoutHooks() { gHooks = PlainHooks(); }

}  // namespace kaq::engine
