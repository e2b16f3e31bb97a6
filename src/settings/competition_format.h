#pragma once
#include <QObject>
#include <array>
#include <vector>

#include "core/settings_windows.h"
#include "core/vocabulary.h"

// The competition format of the configuration window: three groups of option buttons (the mode,
// the DE format, the team format) and "Fence All 9". There is no other format variable: every
// part of the program reads the format here and changes it by selecting an option, which runs
// that option's handling as a click does. The handling keeps the groups, the scoreboard's
// period options, its match counters and P labels in step and has the periods and bout type
// worked out again.
namespace kaq::settings {

enum class FormatOption {
    Pool,          // optPool
    DE,            // optDE
    Team,          // optTeam
    ThreePeriods,  // opt3Periods
    TwoPeriods,    // opt2Periods
    Youth10,       // optY10
    BestOf3,       // optBest2of3
    Relay,         // optTeamRelay
    NineBouts,     // optTeam5of9
};
inline constexpr int kFormatOptionCount = 9;
// The control name of an option ("optPool" ...).
const char* FormatOptionName(FormatOption option);
// The format `from` with `options` selected in order, as their clicks leave it: a DE or team
// format selects its mode too.
FormatOptions WithSelected(FormatOptions from, const std::vector<FormatOption>& options);

class CompetitionFormat : public QObject {
    Q_OBJECT
public:
    CompetitionFormat();

    bool Selected(FormatOption option) const;
    bool Enabled(FormatOption option) const { return enabled_[Index(option)]; }
    void SetEnabled(FormatOption option, bool enabled);
    bool FenceAll9() const { return all9_; }  // chkAll9
    void SetFenceAll9(bool ticked);
    bool All9Enabled() const { return all9Enabled_; }
    void SetAll9Enabled(bool enabled);

    // Selects `option` as a click on it does: its handling runs when it was not selected yet;
    // an option already selected runs nothing, so chains of handlers end.
    void Select(FormatOption option);
    // The focus came onto `option`: it selects itself and hands the focus on (a Tab key), so an
    // option never keeps the focus. "Y10 2 Periods" keeps it like any other control.
    void FocusArrived(FormatOption option);

    FormatOptions Options() const;
    // Selects what `wanted` changes against the options now: the DE format, the team format,
    // "Fence All 9", then the mode, each through its handling.
    void Apply(const FormatOptions& wanted);

    // The design state: "Pool", "3 Periods" and "Relay" selected, the format options disabled.
    void Reset();

signals:
    // An option's selection or enabled state changed.
    void changed();
    // A handler ended: the configuration window takes the focus when it is up.
    void focusBack();

private:
    static int Index(FormatOption option) { return static_cast<int>(option); }
    void Run(FormatOption option);
    void PoolClicked();
    void DEClicked();
    void TeamClicked();
    void DeFormatClicked(int periodOption);
    void BestOf3Clicked();
    void RelayClicked();
    void NineBoutsClicked();

    FormatKind kind_ = FormatKind::Pool;
    DeFormat de_ = DeFormat::ThreePeriods;
    TeamFormat team_ = TeamFormat::Relay;
    bool all9_ = false;
    std::array<bool, kFormatOptionCount> enabled_{};
    bool all9Enabled_ = true;
};

// The one format of the program.
CompetitionFormat& TheFormat();

// The "Change Type" step of quick set-up and the competitor entry, from the event type of
// competition mode `mode`: pool, DE in 3 periods, in 2, best of 3, youth 10, team relay,
// nine-bout team match, pool again. Selects the options of the next type and returns its mode.
CompetitionMode StepEventType(CompetitionMode mode);

}  // namespace kaq::settings
