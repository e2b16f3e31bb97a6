#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/time_defaults.h"

// What the weapon-parameter window frmTimeDefaults ("Weapon Parameters and Startup Defaults")
// does, without the window: the referee edits the weapon timings, the P-card options, the
// program delays and the start-up defaults (engine::TimeDefaults(), the live parameters' editable
// copies), saves them as defaults, and starts the manual timers and a few windows from here. The
// weapon timings are locked whenever the window closes and open only to the access password.
namespace kaq::settings {

// A list of whole numbers on the window: its control name, the setting it edits and whether it
// belongs to the locked weapon-timing group.
struct NumberList {
    const char* Name;
    int engine::TimeDefaultsSettings::*Value;
    bool Locked;
};
// The timing lists, cboPCard, the three program parameters and the pool maximum, in the order
// of the window.
const std::vector<NumberList>& NumberLists();
// The items of a list as start-up filled it (cboPCard has its own: 15, 30, 45, 60).
QStringList ListItems(const QString& name);

class WeaponParameters : public QObject {
    Q_OBJECT
public:
    // frmWeaponTiming is disabled and "Access" not bold.
    bool TimingLocked() const { return locked_; }
    // "Pool Touch Maximum" can be changed (single bout only).
    bool PoolMaxEnabled() const { return poolMaxEnabled_; }

    // Each time the window comes to the front: it holds the input and marks "Done".
    void Activate();
    // "Done", and the first step of every button that leaves: the values become live (corrected
    // where out of range), the timings lock, the window hides and hands the input back.
    void Done();

    // "Access": locks open timings, or asks for the password.
    void AccessClicked();
    // The password window's Done: the timings open exactly when access was granted.
    void PasswordAnswered(bool granted);
    // Locks the weapon-timing group (the password window does this when it comes up).
    void Lock();

    void FIEResetClicked();
    // The four save buttons: collect their groups, then save every slot.
    void SaveWeaponTimingClicked();
    void SaveProgramParametersClicked();
    void SaveStartUpClicked();
    void SaveAllClicked();

    // The buttons that leave for another window.
    void OneMinuteClicked();
    void FiveMinutesClicked();
    void TenMinutesClicked();
    void TimeRemainingClicked();
    void DiagnosticsClicked();
    void RemoteClicked();
    // The game controllers are looked for again; the window stays open.
    void ScanForGamePadClicked();
    void ScanGamePadsClicked();

    // Boxes and lists that act at once.
    void NoBoxClicked(bool ticked);
    void AutoEpeeClicked(bool ticked);
    void BlackClicked(bool ticked);
    // "Triangles" (true) or "No Triangles": the valid-touch lamps change at once.
    void TargetLightsChosen(bool triangles);
    void PoolMaxChosen(const QString& text);
    // A typed or chosen number list: its text is kept as its number; the range is tested at Done.
    void NumberEdited(const QString& name, const QString& text);
    // A start-up choice picked from its list (cboDefaultWeapon, cboDEFormat, cboTeamFormat,
    // cboDefaultStrip).
    void StartUpChosen(const QString& name, const QString& text);

    // Back to the state of a fresh start (tests).
    void Reset();

signals:
    void changed();
    void closeRequested();
    void passwordRequested();
    void focusRequested(const QString& control);

private:
    void Save();

    bool locked_ = true;
    bool poolMaxEnabled_ = true;
};

WeaponParameters& TheWeaponParameters();

}  // namespace kaq::settings
