#pragma once
#include <QString>

#include "core/provider.h"
#include "core/vocabulary.h"

// How the engine shows the bout: the scoreboard (built after the engine) installs its own view;
// the defaults show nothing and answer as a board that is not there, so the engine runs and is
// tested alone. Every Show... redraws from BoutView() and the shared state.
namespace kaq::engine {

// The scoring-box link state as a button colour.
enum class LinkColour { Red, Green, Blue, Black };

// The scoreboard's four contact indicators (point on the strip / on the opponent's guard).
enum class ContactIndicator { LtStrip, LtBell, RtStrip, RtBell };

class ScoreboardView {
public:
    virtual ~ScoreboardView() = default;

    // --- the bout ---
    virtual void ShowClock() {}      // clock digits, their colour, Start/Halt caption
    virtual void ShowShotClock() {}  // P-clock text, band, logo, P-card button
    virtual void ShowScores() {}     // score and match captions
    virtual void ShowCards() {}
    virtual void ShowPriorityMarks() {}
    virtual void ShowPCardIndicators() {}
    virtual void ShowNextFlasher() {}    // Reset/Next button flashing or at rest
    virtual void ShowPeriodOptions() {}  // optPeriods1..3: selection, enabled, colours
    virtual void ShowWeapon(Weapon) {}
    // The two fencers of the given numbers, the right one first; (0, 0) none.
    virtual void ShowFencers(int /*right*/, int /*left*/) {}
    // A restored status's format caption, P-card button and whether the match counters show.
    virtual void ShowRestoredFormat(const QString& /*format*/, bool /*matchCounters*/) {}
    // The sides were exchanged (FlipSides): the fencers' names, pictures, flags and clubs change
    // places and the flip button shows Bout().SidesFlipped.
    virtual void ShowSidesExchanged() {}
    // The format of Competition().BoutType: captions, P labels, match counters, frames and the
    // P-card button as BoutView().NonCombatEnabled has it.
    virtual void ShowBoutFormat() {}
    // The match counters (lblMatchLeft, lblMatchRight) and the relay's P labels (lblPleft,
    // lblPright), as the configuration's format options show or hide them.
    virtual void ShowMatchCounters(bool /*shown*/) {}
    virtual void ShowPLabels(bool /*shown*/) {}
    // The period option of the board that is set (1..3, 0 none).
    virtual int SelectedPeriodOption() { return 0; }

    // --- lamps and indicators ---
    // The lamp pictures, name colours and SBC/blocking shapes from Lamps().
    virtual void ShowLamps() {}
    virtual void ShowScoringDisarmed(bool /*visible*/) {}
    virtual void ShowContactIndicator(ContactIndicator, bool /*visible*/) {}
    virtual void ShowSpeaker(bool /*muted*/) {}
    // The link colour on the configuration button, and (when `alsoAbout`) on the configuration
    // window's About button as well.
    virtual void ShowLinkColour(LinkColour, bool /*alsoAbout*/) {}

    // --- the window ---
    virtual void ShowTitle(const QString& /*title*/) {}
    // Lost reports only count while the scoreboard has the focus.
    virtual bool ScoreboardFocused() { return false; }
    virtual bool ScoreboardNarrow() { return false; }  // below 800 pixels
    // The start button's highlight and the mouse pointer on it.
    virtual void PointAtStartButton() {}

    // --- the up-next panel ---
    virtual void OpenUpNextFrame() {}
    virtual void HideUpNextFrame() {}
    virtual bool UpNextOpening() { return false; }  // tmrOpenUpNextFrame enabled
    virtual bool CrawlRunning() { return false; }   // tmrCrawl enabled
};

inline ScoreboardView& View() {
    return Provider<ScoreboardView>::Get();
}

}  // namespace kaq::engine
