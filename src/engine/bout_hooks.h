#pragma once
#include <QString>
#include <functional>

// What the bout operations (clock, scores, cards, priority, reset, bout end) ask of subsystems
// built after the engine: status files, the competition flow, the scoreboard's own windows and
// redraws, the configuration window's options, the double strip and the tournament link. The
// owners assign their entries at start-up; until then every action does nothing and every query
// gives the plain answer noted beside it, so the bout engine runs and is tested alone.
namespace kaq::engine {

struct BoutHooks {
    // --- status files and the competition flow ---
    // Records the finished competition bout, shows the next one and clears the board for it.
    std::function<void()> CompleteBout;
    // Between the bouts of a team match: the team sheet for the next bout.
    std::function<void()> ShowTeamSheet;
    std::function<void()> SubstituteTeamA;
    std::function<void()> SubstituteTeamB;
    std::function<bool()> TeamASubstituted;        // plain: false
    std::function<bool()> TeamBSubstituted;        // plain: false
    std::function<int()> FencerCount;              // plain: 0
    std::function<int()> PoolBoutsToGo;            // plain: 0
    std::function<int()> DE8BoutNumber;            // plain: 1

    // --- the scoreboard ---
    // Exchanges every left and right element shown (toggles Bout().SidesFlipped).
    std::function<void()> FlipSides;
    // The same exchange without the operator's conditions (clock halted, board in control): a
    // restored status goes back to the sides it was shown on whatever window is up. Plain: FlipSides.
    std::function<void()> FlipSidesRestoring;
    // Shows the two fencers of the given numbers, the right one first; (0, 0) none.
    std::function<void(int right, int left)> ShowFencers;
    // Works out Competition().BoutType from the mode and the format options.
    std::function<void()> SetBoutFormat;
    // A restored status's format caption, P-card button and whether the match counters show.
    std::function<void(const QString& format, bool matchCounters)> ShowRestoredFormat;
    // Redraws from BoutView() and the shared state.
    std::function<void()> ShowClock;               // clock digits, their colour, Start/Halt caption
    std::function<void()> ShowShotClock;           // P-clock text, band, logo, P-card button
    std::function<void()> ShowScores;              // score and match captions
    std::function<void()> ShowCards;
    std::function<void()> ShowPriorityMarks;
    std::function<void()> ShowNextFlasher;         // Reset/Next button flashing or at rest
    std::function<void()> ShowPeriodOptions;       // optPeriods1..3: selection, enabled, colours
    // The P-card indicator boxes of both fencers up to their levels.
    std::function<void()> ShowPCardIndicators;
    // The start button's highlight and the mouse pointer on it.
    std::function<void()> PointAtStartButton;
    std::function<void(const QString& text, const QString& caption)> ShowToast;

    // --- the up-next panel ---
    std::function<void()> OpenUpNextFrame;
    std::function<void()> HideUpNextFrame;
    std::function<bool()> UpNextOpening;           // tmrOpenUpNextFrame enabled; plain: false
    std::function<bool()> CrawlRunning;            // tmrCrawl enabled; plain: false

    // --- tournament link and double strip ---
    std::function<QString()> CyranoState;          // plain: "Off"
    std::function<bool()> CyranoProtocolOn;        // plain: false
    // The stopwatch field of the match record on this strip.
    std::function<void(const QString& text)> SetCyranoStopwatch;
    std::function<bool()> DSLinkActive;            // plain: false
    std::function<bool()> DSServing;               // plain: false
    // After a single-bout reset: offers the strip as a double strip when so set up (the
    // listening socket and its colour); does nothing when the strip does not offer itself.
    std::function<void()> OfferDoubleStrip;
};

BoutHooks& BoutHooksRef();

// Every entry back to its plain behaviour (start-up and tests).
void ResetBoutHooks();

}  // namespace kaq::engine
