/*
 * Carries out the clicks and edits of the weapon-parameters window. Edits go into the engine's
 * time defaults at once, Done applies them, and the save buttons collect one or more groups before
 * writing them. The window is told what to do through signals: redraw, move the focus, ask for the
 * password or close. Buttons that lead to another window also go through Done, which locks this
 * one again.
 */
#include "settings/weapon_parameters.h"

#include "core/diagnostics.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/message_box.h"
#include "core/touch_limit.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/start_up.h"
#include "engine/time_dialogs.h"
#include "input/game_pads.h"
#include "input/remote_window.h"
#include "platform/untraced.h"

namespace kaq::settings {

using engine::TimeDefaultsSettings;

// Ties each list's name to the settings field it edits, so NumberEdited needs no branch for each
// list. The table is built on the first call and the reference stays valid afterwards.
const std::vector<NumberList>& NumberLists() {
    static const std::vector<NumberList> lists = {
        {"cboFoilValidHitDur", &TimeDefaultsSettings::FoilHitMs, true},
        {"cboFoilBlockTime", &TimeDefaultsSettings::FoilLockoutMs, true},
        {"cboEpeeHitDur", &TimeDefaultsSettings::EpeeHitMs, true},
        {"cboEpeeBlockTime", &TimeDefaultsSettings::EpeeLockoutMs, true},
        {"cboSaberDur", &TimeDefaultsSettings::SabreHitMs, true},
        {"cboSaberBlockTime", &TimeDefaultsSettings::SabreLockoutMs, true},
        {"cboSaberWhipOverFrom", &TimeDefaultsSettings::WhipOverFromMs, true},
        {"cboSaberwhipOverTill", &TimeDefaultsSettings::WhipOverTillMs, true},
        {"cboPCard", &TimeDefaultsSettings::PCardSecs, true},
        {"cboTimeExpDelay", &TimeDefaultsSettings::TimeExpDelaySecs, false},
        {"cboResetDelay", &TimeDefaultsSettings::ResetDelaySecs, false},
        {"cboPeriodLength", &TimeDefaultsSettings::PeriodLengthSecs, false},
        {"cboMaxScorePool", &TimeDefaultsSettings::PoolMaxScore, false},
    };
    return lists;
}

// Only the penalty-card choices are fixed here; the others come from the start-up files. A name
// without a list there gives an empty one.
QStringList ListItems(const QString& name) {
    if (name == QLatin1String("cboPCard")) return {"15", "30", "45", "60"};
    if (name == QLatin1String("cboDefaultStrip")) return engine::StartUpFiles().StripChoices;
    return engine::StartUpFiles().ChoiceLists.value(name);
}

WeaponParameters& TheWeaponParameters() {
    static WeaponParameters parameters;
    return parameters;
}

void WeaponParameters::Activate() {
    BoardFocus().Flags.TimeDefaultsOpen = true;
    BoardFocus().BoardActive = false;
    // During a pool, DE or team competition the pool maximum stays as the competition set it.
    poolMaxEnabled_ = Competition().CompetitionMode == CompetitionMode::SingleBout;
    emit changed();
    emit focusRequested(QStringLiteral("cmdDefaultsDone"));
}

// The values are applied before the window locks and closes, and the main timer is started last.
// The open flag set by Activate is cleared here.
void WeaponParameters::Done() {
    engine::ApplyTimeDefaults();
    Lock();
    FlushKeys();
    BoardFocus().Flags.TimeDefaultsOpen = false;
    emit closeRequested();
    StartMainAppTimer();
}

void WeaponParameters::Lock() {
    // Already locked means nothing to redraw, so no signal is sent.
    if (locked_) return;
    locked_ = true;
    emit changed();
}

// Locking takes effect at once; unlocking only asks for the password, and the lock changes when
// PasswordAnswered is called.
void WeaponParameters::AccessClicked() {
    if (!locked_) {
        Lock();
        return;
    }
    emit passwordRequested();
}

void WeaponParameters::PasswordAnswered(bool granted) {
    // A refusal locks the window even if it was open before.
    locked_ = !granted;
    emit changed();
}

void WeaponParameters::FIEResetClicked() {
    engine::SetFIETimings();
    emit changed();
    emit focusRequested(QStringLiteral("cmdDefaultsDone"));
}

// A failed write is reported but undoes nothing in memory, and the focus moves to the Done button
// either way.
void WeaponParameters::Save() {
    if (!engine::SaveDefaults())
        ShowToast(QStringLiteral("Could not save defaults.kaq: the defaults saved before stay in force at the next "
                                 "start."),
                  true, 0, QStringLiteral("Weapon Parameters"));
    emit focusRequested(QStringLiteral("cmdDefaultsDone"));
}

void WeaponParameters::SaveWeaponTimingClicked() {
    engine::CollectParameterDefaults();
    Save();
}

void WeaponParameters::SaveProgramParametersClicked() {
    engine::CollectTimeDefaults();
    Save();
}

void WeaponParameters::SaveStartUpClicked() {
    engine::CollectStartUpDefaults();
    Save();
}

void WeaponParameters::SaveAllClicked() {
    // All three groups are collected before the single Save, so a failure gives one message and
    // not three.
    engine::CollectParameterDefaults();
    engine::CollectTimeDefaults();
    engine::CollectStartUpDefaults();
    Save();
}

void WeaponParameters::OneMinuteClicked() {
    Done();
    // Set after Done, so that whatever Done leaves behind, the board is inactive when the break
    // opens. The other buttons that leave this window keep the same order.
    BoardFocus().BoardActive = false;
    engine::OpenRestMinute();
}

void WeaponParameters::FiveMinutesClicked() {
    Done();
    BoardFocus().BoardActive = false;
    engine::OpenFiveMinuteBreak();
}

void WeaponParameters::TenMinutesClicked() {
    Done();
    BoardFocus().BoardActive = false;
    engine::OpenTenMinuteBreak();
}

void WeaponParameters::TimeRemainingClicked() {
    // The time can be edited only while the clock is halted; with the clock running this button
    // just closes the window.
    if (engine::Clock().ClockHalted) engine::OpenTimeEditor();
    Done();
    BoardFocus().BoardActive = false;
}

void WeaponParameters::DiagnosticsClicked() {
    // The call is a toggle, so without the check a panel already on view would be hidden.
    if (!DiagnosticsVisible()) ToggleDiagnostics();
    Done();
    BoardFocus().BoardActive = false;
}

void WeaponParameters::ScanForGamePadClicked() {
    input::RescanGamePads();
}

void WeaponParameters::RemoteClicked() {
    Done();
    BoardFocus().BoardActive = false;
    input::RemoteSettingsWindow()->openDialog();
}

void WeaponParameters::NoBoxClicked(bool ticked) {
    engine::SetNoBox(ticked);
    emit changed();
}

void WeaponParameters::AutoEpeeClicked(bool ticked) {
    // The default and the parameter in use are separate copies, and both are set so the change
    // counts at once.
    engine::TimeDefaults().AutoEpeeDefault = ticked;
    engine::Parameters().AutoEpeeScoringOn = ticked;
    emit changed();
}

void WeaponParameters::BlackClicked(bool ticked) {
    engine::TimeDefaults().BlackBackground = ticked;
    ShowBackdrop(ticked);
    emit changed();
}

void WeaponParameters::TargetLightsChosen(bool triangles) {
    // The two flags are opposites and must be changed together; the lights are reset once both are
    // in place.
    engine::TimeDefaults().Triangles = triangles;
    engine::TimeDefaults().NoTriangles = !triangles;
    engine::ResetLights();
    emit changed();
}

void WeaponParameters::PoolMaxChosen(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no number, or a number that is no pool limit, leaves both copies as they were
    // and sends no signal. Outer blanks are allowed: " 5 " is read as 5.
    if (!ok || !IsPoolLimit(value)) return;
    engine::TimeDefaults().PoolMaxScore = value;
    engine::Parameters().PoolMaxScore = value;
    emit changed();
}

void WeaponParameters::NumberEdited(const QString& name, const QString& text) {
    // Caught before the table, which also holds this name, because the pool maximum has to be
    // checked and stored in two places.
    if (name == QLatin1String("cboMaxScorePool")) {
        PoolMaxChosen(text);
        return;
    }
    for (const NumberList& list : NumberLists())
        if (name == QLatin1String(list.Name))
            engine::TimeDefaults().*list.Value = static_cast<int>(engine::ComboNumber(text));
}

namespace {

// Picks the choice whose displayed text equals `text`; when none does, the setting keeps its
// value.
template <typename Choice>
void Choose(std::optional<Choice>& setting, std::initializer_list<Choice> choices, const QString& text) {
    for (Choice c : choices)
        if (engine::ChoiceText(c) == text) setting = c;
}

}  // namespace

void WeaponParameters::StartUpChosen(const QString& name, const QString& text) {
    TimeDefaultsSettings& d = engine::TimeDefaults();
    if (name == QLatin1String("cboDefaultWeapon"))
        Choose(d.DefaultWeapon, {Weapon::Foil, Weapon::Epee, Weapon::Sabre}, text);
    else if (name == QLatin1String("cboDEFormat"))
        Choose(d.DefaultDeFormat, {DeFormat::ThreePeriods, DeFormat::TwoPeriods, DeFormat::BestOf3}, text);
    else if (name == QLatin1String("cboTeamFormat"))
        Choose(d.DefaultTeamFormat, {TeamFormat::Relay, TeamFormat::NineBouts}, text);
    else if (name == QLatin1String("cboDefaultStrip"))
        d.DefaultStrip = text;
    emit changed();
}

// Locks the window and allows the pool maximum until Activate works that out from the competition
// mode.
KAQ_UNTRACED void WeaponParameters::Reset() {
    locked_ = true;
    poolMaxEnabled_ = true;
    emit changed();
}

}  // namespace kaq::settings
