/*
 * Drives the configuration screen's logic directly, without its widgets, and checks what arrives
 * in the competition, the format, the board's focus flags and the fixture's log of outside calls.
 * A test sets up that shared state, brings the screen up with Show(), presses a button or key, and
 * then reads the state or counts log entries. The state is global, so loops over cases begin with
 * Fresh(), which also empties the log; set-up done before it would be lost. Time passes through
 * Advance(), which lets the tests check a delay to the millisecond.
 */
#include "settings/config_screen.h"

#include <QFile>
#include <QUdpSocket>

#include "board/strip_announcement.h"
#include "core/hand_back.h"
#include "core/state_file.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/status_files.h"
#include "settings/picture_sources.h"
#include "settings/settings_fixture.h"
#include "support/recorded_datagrams.h"

namespace kaq::settings::test {
namespace {

using O = FormatOption;

// Groups the tests of the screen object with small helpers over the global format, competition and
// data folder.
class ConfigScreenTest : public SettingsTest {
protected:
    // Bound once to the global screen and used again after Fresh(), so Fresh() has to reset that
    // object in place; a replaced object would leave this reference dangling.
    ConfigScreen& screen = TheConfigScreen();

    // Gives the enabled modes in the fixed order pool, DE, team, so an expected list must be
    // written in that order to compare equal. Other options, such as the relay, are not looked at.
    static std::vector<O> EnabledModes() {
        std::vector<O> enabled;
        for (O o : {O::Pool, O::DE, O::Team})
            if (TheFormat().Enabled(o)) enabled.push_back(o);
        return enabled;
    }
    // A pool of three named competitors, running.
    static void RunningPool() {
        TheFormat().Select(O::Pool);
        Competition().CompetitionMode = CompetitionMode::Pool;
        Competition().FencerCount = 3;
        // The index starts at 0 and the names at 1, so Fencers[1] is "Fencer2", the name the undo
        // test looks for after the competition is put back.
        for (int i = 0; i < 3; ++i) Competition().Fencers[i].LastName = QString("Fencer%1").arg(i + 1);
    }
    // The name is appended directly, so the folder path has to end with a separator.
    static bool DataFileExists(const QString& name) { return QFile::exists(DataFolderPath() + name); }
};

// What the screen shows each time it comes up, by the competition running and the format chosen.
TEST_F(ConfigScreenTest, ActivationFollowsTheCompetitionAndTheFormat) {
    // A running competition outranks the chosen format: in the pool case DE is chosen, yet just
    // Pool is enabled and selected, with board option 1. In a single bout the choice counts: two
    // periods selects DE and gives option 2, while youth 10 also selects DE but leaves the 3 that
    // was set before Show().
    const struct Case {
        const char* what;
        CompetitionMode mode;
        std::vector<O> chosen;
        int fencers;
        std::vector<O> modesEnabled;
        O selected;
        int boardOption;
        bool quickSetup, linkBoxesEnabled;
    } cases[] = {
        {"single bout, pool", CompetitionMode::SingleBout, {}, 0, {O::Pool, O::DE, O::Team}, O::Pool, 3, true, true},
        {"single bout, DE 2 periods",
         CompetitionMode::SingleBout,
         {O::TwoPeriods},
         0,
         {O::Pool, O::DE, O::Team},
         O::DE,
         2,
         true,
         true},
        {"single bout, DE youth 10",
         CompetitionMode::SingleBout,
         {O::Youth10},
         0,
         {O::Pool, O::DE, O::Team},
         O::DE,
         3,
         true,
         true},
        {"pool competition", CompetitionMode::Pool, {O::DE}, 5, {O::Pool}, O::Pool, 1, false, false},
        {"DE competition",
         CompetitionMode::DirectElimination,
         {O::BestOf3, O::Pool},
         8,
         {O::DE},
         O::DE,
         1,
         false,
         false},
        {"team competition", CompetitionMode::Team, {}, 6, {O::Team}, O::Team, 1, false, false},
    };
    for (const Case& c : cases) {
        Fresh();
        // Selected in the listed order, so in the DE case Pool is chosen last and still has to
        // give way to the DE competition.
        for (O o : c.chosen) TheFormat().Select(o);
        // Where the activation sets no period option, the board keeps this one.
        engine::SelectPeriodOption(3);
        Competition().CompetitionMode = c.mode;
        Competition().FencerCount = c.fencers;
        screen.Show();
        EXPECT_TRUE(screen.Visible()) << c.what;
        EXPECT_EQ(EnabledModes(), c.modesEnabled) << c.what;
        EXPECT_TRUE(TheFormat().Selected(c.selected)) << c.what;
        EXPECT_EQ(engine::BoutView().PeriodOption, c.boardOption) << c.what;
        EXPECT_EQ(screen.QuickSetupEnabled, c.quickSetup) << c.what;
        EXPECT_EQ(screen.UseCyranoEnabled && screen.EnCyranoEnabled, c.linkBoxesEnabled) << c.what;
        EXPECT_TRUE(screen.LocalControlEnabled) << c.what;
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen) << c.what;
        EXPECT_FALSE(BoardFocus().BoardActive) << c.what;
        EXPECT_EQ(screen.Focused(), "cmdDone") << c.what;
        // Exactly one call for the case, which relies on the log starting empty after Fresh().
        EXPECT_EQ(Count("Sheets.HideSheets"), 1) << c.what;
    }
}

TEST_F(ConfigScreenTest, ActivationShowsKeyPadCallsAndLinkLamp) {
    // The key pad needs both the connection and the ticked box; the second and third rows take
    // away one of them at a time. Both are set before Show(), because that is where the screen
    // works out the result.
    const struct {
        bool ftConnected, useCyrano, keyPad;
    } keyPads[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& k : keyPads) {
        Fresh();
        link.fencingTimeConnected = k.ftConnected;
        screen.UseCyrano = k.useCyrano;
        screen.Show();
        EXPECT_EQ(screen.KeyPadEnabled, k.keyPad);
    }
    // 0x123456 stands for a lamp nobody touched. Where it is expected again, Show() must leave the
    // colour alone: with the link on and Active, and with the link off even though its state says
    // Halted. The begin button is disabled in the three states that give a red lamp.
    const struct {
        bool on;
        LinkState state;
        unsigned lamp;
        bool beginEnabled;
    } lamps[] = {{true, LinkState::Waiting, kLampYellow, true}, {true, LinkState::Halted, kLampRed, false},
                 {true, LinkState::Fencing, kLampRed, false},   {true, LinkState::Paused, kLampRed, false},
                 {true, LinkState::Off, kLampBlack, true},      {true, LinkState::Active, 0x123456, true},
                 {false, LinkState::Halted, 0x123456, true}};
    for (const auto& l : lamps) {
        Fresh();
        screen.LinkLamp = 0x123456;
        link.on = l.on;
        link.state = l.state;
        screen.Show();
        EXPECT_EQ(screen.LinkLamp, l.lamp) << static_cast<int>(l.state);
        EXPECT_EQ(screen.CyranoBeginEnabled, l.beginEnabled) << static_cast<int>(l.state);
    }
    Fresh();
    // The call is made before the screen comes up, so this shows that Show() keeps a running call
    // and its colour.
    screen.CallMed();
    screen.Show();
    EXPECT_EQ(screen.MedColour(), kMedCallOn);
    EXPECT_EQ(screen.TechColour(), kCallOff);
}

// A call is announced for 60 s after its last press, and so is its cancellation.
TEST_F(ConfigScreenTest, CallsAreAnnouncedForSixtySeconds) {
    // The announcements carry the strip number, so it is committed before the first call.
    ASSERT_TRUE(screen.CommitStrip("7"));
    screen.CallMed();
    EXPECT_EQ(Settings().CallAnnouncements(), QStringList{"!!Med to Strip 7"});
    Advance(30000);
    screen.CallTech();
    EXPECT_EQ(Settings().CallAnnouncements(), (QStringList{"!!Med to Strip 7", "!!Tech to Strip 7"}));
    // Now 60 s after the Med press and 30 s after the Tech press, so the first announcement has
    // run out and the second has half its time left.
    Advance(30000);
    EXPECT_EQ(Settings().CallAnnouncements(), QStringList{"!!Tech to Strip 7"});
    EXPECT_TRUE(screen.MedCallOn()) << "the call stays on; only its announcement ends";
    // A second press on a running call cancels it, and the cancellation gets a minute of its own,
    // from 60 s to 120 s on this test's clock.
    screen.CallMed();
    EXPECT_FALSE(screen.MedCallOn());
    EXPECT_EQ(screen.MedColour(), kCallOff);
    // At 90 s the Tech announcement ends as well, which leaves the cancellation alone in the list.
    Advance(30000);
    EXPECT_EQ(Settings().CallAnnouncements(), QStringList{"!!Cancel Med on 7"});
    // This reaches 119999 ms, the last millisecond of the cancellation; the single one after it
    // ends the announcement.
    Advance(29999);
    EXPECT_EQ(Settings().CallAnnouncements(), QStringList{"!!Cancel Med on 7"});
    Advance(1);
    EXPECT_TRUE(Settings().CallAnnouncements().isEmpty());
}

// Each tick of the strip's announcement names the calls running then: a call from its press to the
// end of its minute, and in no tick after. (The program's own test hears a remote's call in the
// announcement; its minute is shown here, on the program's clock.)
TEST_F(ConfigScreenTest, EachAnnouncementNamesACallOnlyWithinItsMinute) {
    ASSERT_TRUE(screen.CommitStrip("7"));
    kaq::test::RecordedDatagrams datagrams;
    QUdpSocket socket;
    // The calls one tick sends: what follows its "##DERIZ".
    const auto tick = [&] {
        // Emptied before sending, so that the result holds this tick's datagrams and none from
        // earlier ticks.
        datagrams.sent.clear();
        board::AnnouncementTick(socket);
        QStringList calls;
        bool afterMark = false;
        // The flag is tested before it is updated, so the mark itself is not taken for a call, and
        // whatever comes before it is skipped. If the mark is followed by "!!Med to Strip 7", the
        // list holds that one text.
        for (const QByteArray& d : datagrams.Bytes()) {
            if (afterMark) calls << QString::fromLatin1(d);
            afterMark = afterMark || d == "##DERIZ";
        }
        EXPECT_TRUE(afterMark) << "no announcement";
        return calls;
    };
    // With no call running the list is empty, but the lambda still demands the mark, so a tick
    // that sent nothing would fail here.
    EXPECT_TRUE(tick().isEmpty());
    screen.CallMed();
    const QStringList med{"!!Med to Strip 7"};
    // The waits add up to 0, 1000, 59999, 60000, 60001, 61001 and 121001 ms after the call. The
    // text is therefore still sent at 59999 ms and gone at 60000 ms, and the last row shows that
    // it does not return a minute later.
    const struct {
        std::int64_t wait;  // after the tick before
        QStringList calls;
    } ticks[] = {{0, med}, {1000, med}, {58999, med}, {1, {}}, {1, {}}, {1000, {}}, {60000, {}}};
    std::int64_t since = 0;
    for (const auto& t : ticks) {
        Advance(t.wait);
        since += t.wait;
        EXPECT_EQ(tick(), t.calls) << since << " ms after the call";
    }
}

// The window's keys: N and G clear only with the button there and a yes; Enter works the
// link-mode pair and the picture boxes; [ and ] are the call buttons; text boxes get their keys.
TEST_F(ConfigScreenTest, TheWindowsKeys) {
    RunningPool();
    screen.Show();
    // True tells the caller that the screen has used the key; for the text boxes further down it
    // returns false, and the letter goes into the box.
    EXPECT_TRUE(screen.KeyDown(78, "cmdDone"));
    EXPECT_EQ(Count("Asked Clear All !"), 1);
    EXPECT_EQ(Competition().FencerCount, 0) << "answered yes: cleared";
    EXPECT_TRUE(screen.UndoOffered());

    Fresh();
    RunningPool();
    screen.Show();
    // The fixture's answer 2 is a no and 1 is a yes.
    input.answer = 2;
    screen.KeyDown(71, "optPool");
    EXPECT_EQ(Competition().FencerCount, 3) << "answered no";
    // The next press comes with a yes waiting, so a question asked by mistake would clear the
    // competitors. The count stays at 1, the entry left by the G press.
    screen.ClearAllEnabled = false;
    input.answer = 1;
    screen.KeyDown(78, "cmdDone");
    EXPECT_EQ(Count("Asked Clear All !"), 1) << "not asked while the button is disabled";
    EXPECT_EQ(Competition().FencerCount, 3);

    for (const char* text : {"txtLocalLAN", "txtWebFTP", "txtFtpUser", "txtFtpPassword", "cboStripNum"})
        EXPECT_FALSE(screen.KeyDown(78, text)) << text << ": N is a letter there";
    EXPECT_EQ(Competition().FencerCount, 3);

    // Enter toggles the focused link-mode box; the three are one choice, so unticking the
    // FencingTime box falls back to Local. The focus moves only when the box it was on is
    // unticked.
    const struct {
        // At most one box is ticked after Enter, and none can be. In the first row Local is
        // unticked, nothing replaces it and the focus goes to chkUseCyrano. In the third row Local
        // is ticked while FencingTime was on, so FencingTime goes off and the focus stays.
        bool local, ft;
        const char* focus;
        bool localAfter, ftAfter, cyranoAfter;
        const char* movedTo;
    } enters[] = {{true, false, "chkLocalControl", false, false, false, "chkUseCyrano"},
                  {false, false, "chkLocalControl", true, false, false, ""},
                  {false, true, "chkLocalControl", true, false, false, ""},
                  {false, false, "chkUseCyrano", false, true, false, ""},
                  {false, true, "chkUseCyrano", true, false, false, "chkLocalControl"},
                  {true, false, "chkEnCyrano", false, false, true, ""}};
    QString movedTo;
    // Owns the connection. Declared after movedTo, it is destroyed first, so the global screen is
    // never left with a lambda that writes to a dead string.
    QObject scope;
    QObject::connect(&screen, &ConfigScreen::focusRequested, &scope, [&](const QString& c) { movedTo = c; });
    for (const auto& e : enters) {
        screen.LocalControl = e.local;
        screen.UseCyrano = e.ft;
        screen.EnCyrano = false;
        // An empty string afterwards means that no focus move was requested for this row.
        movedTo.clear();
        screen.KeyDown(13, e.focus);
        EXPECT_EQ(screen.LocalControl, e.localAfter) << e.focus;
        EXPECT_EQ(screen.UseCyrano, e.ftAfter) << e.focus;
        EXPECT_EQ(screen.EnCyrano, e.cyranoAfter) << e.focus;
        EXPECT_EQ(movedTo, e.movedTo) << e.focus;
    }
    screen.EnCyrano = false;
    const PictureSourceSettings& pictures = ThePictureSources().Values;
    screen.KeyDown(13, "chkUseFTP");
    screen.KeyDown(13, "chkTightMatch");
    EXPECT_TRUE(pictures.UseFTP);
    EXPECT_FALSE(pictures.TightMatch);
    EXPECT_TRUE(pictures.LooseMatch) << "the pair keeps one on";
    EXPECT_FALSE(pictures.UseLAN) << "Enter leaves the first source alone";

    // 219 is the [ key and calls Tech; 221 is the ] key and calls Med.
    screen.KeyDown(219, "cmdDone");
    screen.KeyDown(221, "cmdDone");
    EXPECT_TRUE(screen.TechCallOn());
    EXPECT_TRUE(screen.MedCallOn());
    EXPECT_EQ(Settings().CallAnnouncements().size(), 2) << "the keys announce like the buttons";
}

// Clear All keeps an undo copy and saves the cleared state (a restart does not bring the
// competition back); Undo puts it back; closing ends the offer. The network's "ClearAll" is the
// same button.
TEST_F(ConfigScreenTest, ClearAllUndoAndDone) {
    RunningPool();
    screen.Show();
    Settings().ClearAllOrUndo();
    EXPECT_TRUE(DataFileExists("undo.kaq"));
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(screen.ClearAllCaption(), "Undo");
    EXPECT_EQ(Count("Sheets.ClearAll"), 1);
    EXPECT_EQ(Count("ForgetCompletedAssignment"), 1);
    const auto saved = ReadStatusFile("status");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Record.FencerCount, 0) << "the cleared state is what a restart finds";
    // The pool competition allowed Pool as the one mode; once it is cleared, the other modes have
    // to be open again.
    for (O o : {O::Pool, O::DE, O::Team, O::Relay, O::NineBouts}) EXPECT_TRUE(TheFormat().Enabled(o));

    // The same entry acts as undo while the offer stands. The third call below clears again, so
    // that Done() has an offer to end.
    Settings().ClearAllOrUndo();
    EXPECT_EQ(Competition().FencerCount, 3);
    EXPECT_EQ(Competition().Fencers[1].LastName, "Fencer2");
    EXPECT_EQ(screen.ClearAllCaption(), "Clear All !");

    Settings().ClearAllOrUndo();
    screen.Done();
    EXPECT_EQ(screen.ClearAllCaption(), "Clear All !");
    EXPECT_FALSE(screen.Visible());
}

TEST_F(ConfigScreenTest, NothingIsClearedWithoutAnUndoCopy) {
    RunningPool();
    // A directory of that name makes writing the file fail. The copy has to succeed before the
    // competition is touched, otherwise there would be no way back.
    QDir().mkpath(DataFolderPath() + "undo.kaq");  // a folder where the copy would go
    screen.ClearAllOrUndo();
    EXPECT_EQ(Competition().FencerCount, 3);
    EXPECT_FALSE(screen.UndoOffered());
    EXPECT_TRUE(ToastShown().contains("Nothing was cleared")) << ToastShown().toStdString();
}

// Closing in each state it can meet.
TEST_F(ConfigScreenTest, DoneSettlesTheModeAndHandsBack) {
    // No competitors: a single bout, whatever option is chosen.
    TheFormat().Select(O::BestOf3);
    // Starts away from 1, so that the reset to the first period can be seen.
    engine::Clock().CurrentPeriod = 2;
    screen.Show();
    ASSERT_TRUE(screen.CommitStrip("9"));
    screen.Done();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(engine::Clock().CurrentPeriod, 1);
    EXPECT_FALSE(TheFormat().Enabled(O::BestOf3));
    EXPECT_TRUE(TheFormat().Enabled(O::Youth10)) << "youth 10 is left as it was";
    EXPECT_EQ(engine::BoutView().PeriodOptionEnabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_FALSE(screen.Visible());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_EQ(engine::Defaults().StripNumberText, "# 9");
    EXPECT_EQ(Count("DismissKeyPad"), 1);
    EXPECT_EQ(Count("Board.SetCommandSlider 4"), 1);
    // The remote message has to be the last outside call of the closing, after the key pad and the
    // slider.
    EXPECT_EQ(calls.back(), "NetRemote 6 255");

    // Competitors and the weapon-parameter or sound window open: the mode is settled, the
    // screen stays.
    for (bool DialogFlags::*open : {&DialogFlags::TimeDefaultsOpen, &DialogFlags::SoundSettingsOpen}) {
        Fresh();
        Competition().FencerCount = 4;
        TheFormat().Select(O::Team);
        screen.Show();
        BoardFocus().Flags.*open = true;
        screen.ShowFTPInfoClicked();
        // Drops what was logged up to here, so the zero count at the end speaks of Done() alone.
        calls.clear();
        screen.Done();
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
        EXPECT_TRUE(screen.PanelParked());
        EXPECT_TRUE(screen.Visible());
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
        EXPECT_EQ(Count("NetRemote 6 255"), 0);
    }

    // The double-strip window up: it gets the focus instead of the scoreboard.
    Fresh();
    doubleStrip.windowVisible = true;
    screen.Show();
    screen.DoubleStripClicked();
    EXPECT_EQ(Count("ShowDoubleStripWindow"), 1);
    EXPECT_EQ(Count("FocusDoubleStripWindow"), 1);
    // The plain closing above leaves this timer running; here it must stay off, as the focus
    // belongs to the double-strip window.
    EXPECT_FALSE(MainAppTimerActive());
}

TEST_F(ConfigScreenTest, ShowScoreSheetShowsTheSheetOfTheMode) {
    // The table size is set for the DE rows, where it has to be passed on to the sheet; the call
    // for pool and team carries no size.
    const struct {
        O mode;
        int deTable;
        const char* shown;
    } cases[] = {{O::Pool, 0, "Sheets.ShowPoolSheet"},
                 {O::DE, 8, "Sheets.ShowDESheet 8"},
                 {O::DE, 16, "Sheets.ShowDESheet 16"},
                 {O::Team, 0, "Sheets.ShowTeamSheet"}};
    for (const auto& c : cases) {
        Fresh();
        TheFormat().Select(c.mode);
        // Without competitors the button asks a question and opens no sheet, as the end of this
        // test shows.
        Competition().FencerCount = 6;
        sheets.deTableSize = c.deTable;
        screen.Show();
        screen.ScoreSheetClicked();
        EXPECT_EQ(Count(c.shown), 1) << c.shown;
        EXPECT_FALSE(screen.Visible());
    }
    Fresh();
    screen.Show();
    screen.ScoreSheetClicked();
    EXPECT_EQ(Count("Asked No Fencers Entered"), 1);
    EXPECT_TRUE(screen.Visible()) << "without competitors the screen stays";
}

TEST_F(ConfigScreenTest, TheLinksDelayedClosings) {
    screen.Show();
    screen.CloseConfigSoon();
    Advance(999);
    EXPECT_TRUE(screen.Visible());
    Advance(1);
    EXPECT_FALSE(screen.Visible());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);

    for (bool teamUp : {false, true}) {
        Fresh();
        sheets.teamSheetVisible = teamUp;
        screen.Show();
        screen.CloseSheetsSoon();
        Advance(1000);
        EXPECT_FALSE(screen.Visible());
        EXPECT_EQ(Count("Sheets.HideSheetsButTeam"), 1);
        // The sheets but the team's are hidden in both rounds; the flag follows whether a team
        // sheet is still up.
        EXPECT_EQ(BoardFocus().Flags.SheetOpen, teamUp) << "a team sheet up keeps the input";
    }

    // A sheet put up within the second keeps the sheets up.
    Fresh();
    screen.Show();
    BoardFocus().Flags.SheetOpen = true;
    screen.CloseSheetsSoon();
    Advance(500);
    screen.KeepSheetsUp();
    // The closing was due at 1000 ms and the clock now reaches 1500 ms, so a closing merely put
    // off by less than that would show too.
    Advance(1000);
    EXPECT_TRUE(screen.Visible());
    EXPECT_EQ(Count("Sheets.HideSheetsButTeam"), 0);
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
}

TEST_F(ConfigScreenTest, ThePicturePanelTogglesAndTheCloseParksIt) {
    screen.Show();
    screen.ShowFTPInfoClicked();
    EXPECT_EQ(screen.PanelTop, kPanelShownTop);
    EXPECT_EQ(screen.Focused(), "cmdOtherDone");
    screen.OtherDoneClicked();
    EXPECT_EQ(screen.PanelTop, kPanelParkedTop);
    EXPECT_EQ(screen.Focused(), "cmdDone");
    // The same button brings a parked panel back, so Done() below meets it shown and has to move
    // it to the closed position, which differs from the parked one.
    screen.OtherDoneClicked();
    EXPECT_FALSE(screen.PanelParked());
    screen.Done();
    EXPECT_EQ(screen.PanelTop, kPanelClosedTop);
}

TEST_F(ConfigScreenTest, AutoEndWaitsForTheLink) {
    screen.StartAutoEndTimer();
    Advance(65535);
    EXPECT_TRUE(screen.AutoEndWaiting()) << "without the link the wait starts over";
    EXPECT_EQ(Count("ShowBreak AutoReset"), 0);
    link.on = true;
    // The link came on after the first wait had run out, so the break is shown at the end of the
    // second, 131070 ms after the start.
    Advance(65535);
    EXPECT_FALSE(screen.AutoEndWaiting());
    EXPECT_EQ(Count("ShowBreak AutoReset"), 1);
    EXPECT_TRUE(Settings().AutoEndTicked());
}

}  // namespace
}  // namespace kaq::settings::test
