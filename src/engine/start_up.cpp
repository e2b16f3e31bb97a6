/*
 * Brings the scoreboard from nothing to a usable state by filling shared state in layers, where
 * later steps override earlier ones. Fixed start values come first, then the settings files and
 * stored timings, and last the saved status. StartUp owns the order, and the steps hand results on
 * through StartUpFiles(), Parameters(), TimeDefaults() and Defaults() rather than by return
 * values. A missing settings file leaves built-in or empty values in place and does not stop the
 * sequence.
 */
#include "engine/start_up.h"

#include <QDir>
#include <QFile>

#include "cipher/blowfish.h"
#include "core/board_active.h"
#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/os_services.h"
#include "core/settings_windows.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "core/touch_limit.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/engine_wiring.h"
#include "engine/lamp_timers.h"
#include "engine/repeater_output.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "engine/undo_scoresheet.h"
#include "platform/settings_store.h"

namespace kaq::engine {
namespace {

constexpr int kMaxWavFiles = 100;

// Both ends are included: Numbers(13, 15) gives "13", "14", "15".
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list.append(QString::number(i));
    return list;
}

// Sets values explicitly instead of relying on initial ones, because a factory reset runs this
// again over the state of a used board. The data folder is set up here too, so this has to precede
// each step that reads Paths().
void ClearStartValues() {
    auto& main = MainModule();
    auto& clock = Clock();
    auto& bout = Bout();
    auto& competition = Competition();
    auto& lamps = Lamps();

    // One blank record rather than an empty list, so index 0 exists before a match list is loaded.
    CompetitionData().CyranoMatches = std::vector<CyranoRecord>(1);
    SavedStatus().AssignmentLoaded = false;
    main.StartingUp = true;
    OpenMixer(0);
    SetSpeakerMute(false);
    // Only a start value: LoadSoundSettings replaces it when sounds.kaq names a port.
    RepeaterPorts().LptPort = 0x378;

    lamps.LampLeftValid = lamps.LampRightValid = false;
    lamps.LampLeftOffTarget = lamps.LampRightOffTarget = false;
    lamps.LampLeftSBC = lamps.LampRightSBC = false;
    lamps.TouchShowing = false;
    lamps.FirstTouchSample = lamps.LastTouchSample = lamps.TouchGapSamples = 0;
    // Comes after the lamp flags are cleared, so that the repeater is updated from the cleared
    // state and not from the last touch.
    UpdateRepeaterLights();
    FlushKeys();

    bout.CardLeft = bout.CardRight = 0;
    bout.PCardLeft = bout.PCardRight = 0;
    cipher::UseStoredValueKey();
    Parameters().AutoEpeeScoringOn = true;
    lamps.TouchWhileRunning = false;
    // Provisional, as LoadSoundSettings sets the count again whether or not sounds.kaq can be
    // read.
    StartUpFiles().SoundCount = 11;

    SetUpDataFolder();
    Defaults().DataPath = Paths().DataPath;
    Defaults().StripNumberText = QStringLiteral("# ");

    competition.CompetitionMode = CompetitionMode::SingleBout;
    competition.BoutType = BoutType::SingleBout;
    competition.TeamBout = 0;
    competition.FencerCount = 0;
    clock.PeriodCount = 1;
    clock.PriorityMinute = false;
    clock.HalfTimeBreakDone = false;
    bout.BestOf3MatchEnded = false;
    bout.SidesFlipped = false;
    BoardFocus().Flags = DialogFlags{};
    UpdateBoardActive();

    ProgramParameters& p = Parameters();
    p.PCardMs = 60000;
    p.PeriodLengthSecs = 180;
    clock.ClockResetSecs = 180;
    p.ResetDelaySecs = 3;
    p.TimeExpDelaySecs = 5;
    p.PoolMaxScore = 5;

    bout.Priority.reset();
    clock.ClockHalted = true;
    clock.TimeExpired = false;
    lamps.ScoringDisarmed = false;
    clock.CurrentPeriod = 1;
    bout.BestOf3Match = 1;
    clock.BoutOver = false;
    clock.TimeUpDecided = false;
    clock.SampleClock = 0;

    SoftTimers& timers = LampTimers();
    // Replacing the whole record also drops whatever the timers held from an earlier run. The
    // intervals must be filled in afterwards, in milliseconds: a reset delay of 3 s becomes 3000,
    // for the lamp reset and both SBC holds alike.
    timers = SoftTimers{};
    timers.LampReset.IntervalMs = p.ResetDelaySecs * 1000;
    timers.TimeExpWait.IntervalMs = p.TimeExpDelaySecs * 1000;
    timers.SBCLeftHold.IntervalMs = timers.SBCRightHold.IntervalMs = p.ResetDelaySecs * 1000;
    lamps.AutoMuted = false;
}

// The keys are looked up with exact letter case, so they must stay as they are spelled here;
// cboSaberwhipOverTill has a small w where cboSaberWhipOverFrom has a capital.
void FillChoiceLists() {
    auto& lists = StartUpFiles().ChoiceLists;
    lists.clear();
    lists["cboFoilValidHitDur"] = Numbers(13, 15);
    lists["cboFoilBlockTime"] = Numbers(275, 325);
    lists["cboEpeeHitDur"] = Numbers(2, 10);
    lists["cboEpeeBlockTime"] = Numbers(40, 50);
    lists["cboSaberDur"] = Numbers(1, 1);
    lists["cboSaberBlockTime"] = Numbers(160, 180);
    lists["cboSaberWhipOverFrom"] = Numbers(4, 5);
    lists["cboSaberwhipOverTill"] = Numbers(15, 20);
    lists["cboTimeExpDelay"] = Numbers(3, 10);
    lists["cboResetDelay"] = Numbers(2, 5);
    lists["cboPeriodLength"] = {"180", "240", "300", "360"};
    lists["cboDefaultWeapon"] = {"Foil", "Epee", "Saber"};
    lists["cboTeamFormat"] = {"Relay", "Best 5 of 9"};
    lists["cboDEFormat"] = {"3 Periods", "2 Periods", "Best 2 of 3"};
    lists["cboMaxScorePool"] = Numbers(kFewestPoolTouches, kMostPoolTouches);
    TimeDefaults().PoolMaxScore = 5;
}

// The fallback for what LoadStartUpDefaults does not supply, so it must run before that step or it
// would wipe out the saved defaults.
void SetTimeDefaultsStartValues() {
    TimeDefaultsSettings& c = TimeDefaults();
    c.TimeExpDelaySecs = 5;
    c.ResetDelaySecs = 3;
    c.PeriodLengthSecs = 180;
    c.DefaultWeapon = Weapon::Foil;
    c.DefaultDeFormat = DeFormat::ThreePeriods;
    c.DefaultTeamFormat = TeamFormat::Relay;
    c.FenceAll9 = false;
    c.DefaultStrip = QStringLiteral("1");
    c.BlackBackground = false;
}

// Splits the period into minutes and seconds: 200 s gives 3 and 200 - 180 = 20, shown as 3:20,
// with 200000 ms left. During a status restore only the clock's numbers are set; the display and
// the halt history are left alone.
void ClockFromPeriodLength() {
    auto& clock = Clock();
    const int length = Parameters().PeriodLengthSecs;
    clock.ClockMins = length / 60;
    clock.ClockSecs = length - 60 * clock.ClockMins;
    clock.TimeLeftMs = std::int64_t(length) * 1000;
    clock.TimeLeftAtStartMs = clock.TimeLeftMs;
    clock.PClockMarkMs = clock.TimeLeftMs;
    if (MainModule().RestoringStatus) return;
    // All the minutes: a period of ten minutes or more must not show as 0:00.
    BoutView().MinsText = QString::number(clock.ClockMins);
    BoutView().ColonText = QStringLiteral(":");
    BoutView().SecsText = QStringLiteral("%1").arg(clock.ClockSecs, 2, 10, QChar('0'));
    View().ShowClock();
    auto& history = clock.HaltHistory;
    // Row 0 holds the number of the last row in use. With 4 there, the new entry goes to row 5 and
    // row 0 becomes 5. At 1023 the number stops growing and the last row is overwritten, which
    // keeps the index inside the table.
    const int n = std::min(history[0][0] + 1, 1023);
    history[0][0] = n;
    history[n][0] = static_cast<std::int32_t>(clock.TimeLeftMs);
    history[n][1] = static_cast<std::int32_t>(clock.PClockMarkMs);
}

}  // namespace

// One state for the whole run of the program. It outlives a single StartUp, so the reading steps
// replace or clear what they fill rather than add to it.
StartUpFileState& StartUpFiles() {
    static StartUpFileState state;
    return state;
}

// On a first run nothing is stored, so the digest of the default password is written and used. It
// must run before LoadStartUpDefaults, which compares this digest with the one the timings were
// saved under.
void LoadAccessPasswordDigest() {
    platform::SettingsStore& store = platform::AppSettings();
    QString digest = store.Get(QStringLiteral("Security"), QStringLiteral("Password"));
    if (digest.isEmpty()) {
        digest = PasswordDigest(kDefaultAccessPassword);
        store.Set(QStringLiteral("Security"), QStringLiteral("Password"), digest);
    }
    Defaults().SettingsPasswordDigest = digest;
}

// Works in three stages: list the wave files, settle names, count and volume from sounds.kaq or
// the defaults, then load a sound for each slot whose name is in the list. A slot without a match
// is not loaded.
void LoadSoundSettings() {
    StartUpFileState& st = StartUpFiles();
    const QString folder = Paths().SoundsPath.isEmpty() ? SoundsFolderPath() : Paths().SoundsPath;
    QStringList wavs = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Cut after sorting, so the first 100 names stay. A slot whose file falls beyond them finds no
    // match below.
    if (wavs.size() > kMaxWavFiles) wavs = wavs.mid(0, kMaxWavFiles);
    st.WavFiles = wavs;
    st.WavFileCount = static_cast<int>(wavs.size());

    // Joined without a separator, here and for the wave files below, so the folder path has to end
    // in one.
    const QString path = folder + QStringLiteral("sounds.kaq");
    std::optional<SoundSettingsFile> parsed;
    if (QFile::exists(path)) {
        if (const auto bytes = ReadWholeFile(path)) parsed = ParseSoundSettings(*bytes);
        // A damaged file is left as it is for the operator to mend or save over.
        if (!parsed)
            ShowToast(QStringLiteral("sounds.kaq could not be read: the default sounds are used and the file is left "
                                     "as it is."),
                      true, 10000, QStringLiteral("Sound Settings"));
    }
    st.SoundFileLoaded = parsed.has_value();
    st.SoundSettings = parsed.value_or(SoundSettingsFile{});
    if (!parsed) {
        st.SoundFiles = DefaultSoundFileNames();
        st.StartVolumeLevel = 7;
        st.SoundCount = kSoundSlots;
    } else {
        st.SoundFiles = parsed->SoundFiles;
        st.SoundCount = parsed->SoundCount;
        // A file without a volume or port leaves the value already in force, such as level 7 or
        // the port set by ClearStartValues.
        if (parsed->VolumeLevel) st.StartVolumeLevel = *parsed->VolumeLevel;
        if (parsed->LptPort) RepeaterPorts().LptPort = *parsed->LptPort;
        if (parsed->Legacy) {
            // The legacy layout knew 11 slots: the message alert gets its default, and the file
            // is written again in the counted layout with the values just read.
            st.SoundCount = kSoundSlots;
            st.SoundFiles[11] = QStringLiteral("ir_begin.wav");
            SoundSettingsFile upgraded = *parsed;
            upgraded.SoundFiles = st.SoundFiles;
            upgraded.VolumeLevel = st.StartVolumeLevel;
            QString error;
            // A failed write is only reported: the upgraded values are already in memory, and the
            // old file can be converted again at the next start.
            if (!ReplaceFile(path, WriteSoundSettings(upgraded), &error))
                TellWriteFailure(QStringLiteral("sounds.kaq"), error);
        }
    }

    // Must precede the loop, because LoadSlotSound gives each slot this level as it loads.
    SoundModule().DefaultVolumeLevel = st.StartVolumeLevel;
    // The second bound protects the SoundFiles array from a larger count read from the file.
    for (int i = 0; i < st.SoundCount && i < kSoundSlots; ++i) {
        for (const QString& wav : wavs) {
            if (wav.compare(st.SoundFiles[i], Qt::CaseInsensitive) != 0) continue;
            // Takes over the spelling found on disk: a setting of "blip.wav" becomes "Blip.wav",
            // which also opens where file names are case-sensitive.
            st.SoundFiles[i] = wav;
            LoadSlotSound(i, folder + wav);
            break;
        }
    }
    SoundModule().SoundOn = true;
}

void LoadStripNames() {
    StartUpFileState& st = StartUpFiles();
    st.StripNames.clear();
    const auto bytes = ReadWholeFile(Paths().DataPath + QStringLiteral("StripNames.kaq"));
    if (bytes) st.StripNames = ParseStripNames(*bytes);
}

void LoadPictureSourceSettings() {
    const auto bytes = ReadWholeFile(Paths().DataPath + QStringLiteral("FtpDefaults.kaq"));
    StartUpFiles().PictureSource = bytes ? ParseFtpDefaults(*bytes) : FtpDefaultsFile{};
}

// Gives 127 numbers, then 26 x 4 = 104 letter codes, then the named strips, so LoadStripNames must
// have run. The numbers keep the list from being empty, and first() is "1".
void FillStripLists() {
    StartUpFileState& st = StartUpFiles();
    QStringList choices = Numbers(1, 127);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (int digit = 1; digit <= 4; ++digit) choices.append(QString(QChar(letter)) + QString::number(digit));
    choices += st.StripNames;
    st.StripChoices = choices;
    TimeDefaults().DefaultStrip = choices.first();
    SetStripChoice(choices.first());
}

// Without defaults.kaq it returns before looking at the stored timings as well, and the values set
// earlier in StartUp stand.
void LoadStartUpDefaults() {
    StartUpFileState& st = StartUpFiles();
    st.ConfigFileLoaded = false;
    const auto bytes = ReadWholeFile(Paths().DataPath + QStringLiteral("defaults.kaq"));
    if (!bytes) return;
    st.ConfigFileLoaded = true;

    auto& values = Defaults().DefaultSettings;
    platform::SettingsStore& store = platform::AppSettings();
    // Timings saved under another password are not trusted.
    if (store.Get(QStringLiteral("Settings"), QStringLiteral("Password")) == Defaults().SettingsPasswordDigest) {
        // Stored names count from 1 and slots from 0, so P3 goes to values[2]. P2 is not read, and
        // a value that is empty, marked empty or undecipherable leaves its slot as it was.
        for (int k : {1, 3, 4, 5, 6, 7, 8, 9}) {
            const QString value = store.Get(QStringLiteral("Settings"), QStringLiteral("P") + QString::number(k));
            if (value.isEmpty() || value == QLatin1String(cipher::kEmptySlotMarker)) continue;
            if (const auto plain = cipher::DecipherValue(value)) values[k - 1] = *plain;
        }
        TimingsFromSlots();
    }
    const auto file = ParseStartUpDefaults(*bytes);
    // The file's values follow the nine timing slots: file[0] goes to values[9].
    for (int i = 0; i < kStartUpDefaultCount; ++i) values[9 + i] = file[i];
    DefaultsFromSlots();
}

void StartUp() {
    ClearStartValues();
    LoadAccessPasswordDigest();
    Defaults().StripNumberText = QStringLiteral("# ");
    LoadSoundSettings();
    LoadStripNames();
    Sheets().PreloadWindows();
    Settings().PreloadWindows();
    LoadPictureSourceSettings();
    Settings().ApplyPictureSources();
    // If the intro sound was not loaded the slot holds -1, which PlaySound ignores.
    PlaySound(SoundModule().SoundBuffers[kIntroSound]);
    // Captures nothing and reads the shared level and count on each call, so a later call from
    // WaitForSplash applies the values current at that moment.
    const auto startVolume = [] {
        for (int slot = 0; slot < StartUpFiles().SoundCount; ++slot) SetVolume(slot, StartUpFiles().StartVolumeLevel);
    };
    startVolume();
    // "Black Background" as it stands now; the saved defaults apply it again further on.
    ShowBackdrop(TimeDefaults().BlackBackground);
    WaitForSplash(startVolume);

    FillChoiceLists();
    FillStripLists();
    SetFIETimings();
    SetTimeDefaultsStartValues();
    LoadStartUpDefaults();

    StartUpFiles().DoubleStripPorts.clear();
    // Steps of 3 from 50110 to 50140 give 11 ports.
    for (int port = 50110; port <= 50140; port += 3) StartUpFiles().DoubleStripPorts.append(QString::number(port));
    DoubleStripLink().Preload();
    Bout().UnresetAvailable = false;
    Input().StartUp();
    Board().SetCommandSlider(4);
    Input().PollInput();

    ApplyTimeDefaults();
    // Reads the period length from Parameters(), so it comes after the defaults have been loaded
    // and applied.
    ClockFromPeriodLength();
    SavedStatus().CyranoOn = false;
    SavedStatus().CyranoStateText = QStringLiteral("Off");

    CloseSheetsIfDue();
    // Comes after the defaults so that a saved bout overrides them. The true allows a crash
    // snapshot to be taken up; without a status file, a first one is written from the values set
    // above.
    LoadStatus(QStringLiteral("status"), true);
    // The strip offered itself before its status came back: a competition brought back (a bout
    // kept from a lost master among them) is this strip's to finish first.
    if (Competition().CompetitionMode != CompetitionMode::SingleBout) DoubleStripLink().Withdraw();
    Input().OpenReplayPort();
}

}  // namespace kaq::engine
