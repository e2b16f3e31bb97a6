/*
 * Checks how the board shows the bout's format and its periods, and how the open windows are
 * brought forward again. The format cases set the settings, the competition mode and the period
 * count first, because SetBoutFormat and UpdatePeriodDisplay read them, and then compare captions,
 * dots and sent messages. One fixture also installs the board as the engine's window, so that a
 * restored status is drawn on it. The restacking cases put an event filter on real widgets and
 * compare the order in which these are raised and activated.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "board/board_window_provider.h"
#include "board/colour.h"
#include "board/scoreboard_view_provider.h"
#include "board/window_focus.h"
#include "board_fixture.h"
#include "core/hand_back.h"
#include "core/status_store.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/status_restore.h"
#include "engine/time_dialogs.h"

namespace kaq::board::test {
namespace {

class FormatTest : public BoardTest {};

TEST_F(FormatTest, FormatCaptionsByModeAndOption) {
    struct Row {
        const char* what;
        CompetitionMode mode;
        int periods;
        FormatOptions format;
        const char* caption;
        const char* teamCaption;
        bool pCard, pLabels, matches, teamFrame;
    };
    FormatOptions three, two, youth, best, relay, fiveOf9, all9;
    three.De = DeFormat::ThreePeriods;
    two.De = DeFormat::TwoPeriods;
    youth.De = DeFormat::Youth10;
    best.De = DeFormat::BestOf3;
    relay.Team = TeamFormat::Relay;
    fiveOf9.Team = TeamFormat::NineBouts;
    all9.Team = TeamFormat::NineBouts, all9.FenceAll9 = true;
    using CM = CompetitionMode;
    // The period count alone does not decide the P-card button: the relay and nine-bout rows all
    // have 3 periods, yet only the relay enables it. The P labels follow a rule of their own and
    // show with 0 periods or in a best of 3 while the button is off.
    const Row rows[] = {
        {"single, 3 periods", CM::SingleBout, 3, three, "", "", true, true, false, false},
        {"single, 1 period", CM::SingleBout, 1, three, "", "", false, false, false, false},
        {"single, no periods", CM::SingleBout, 0, three, "", "", false, true, false, false},
        {"pool", CM::Pool, 1, three, "Pool", "Pool", false, false, false, false},
        {"DE 3 periods", CM::DirectElimination, 3, three, "DE: 3 Periods", "DE: 3 Periods", true, true, false, false},
        {"DE 2 periods", CM::DirectElimination, 2, two, "DE: 2 Periods", "DE: 2 Periods", true, true, false, false},
        {"DE youth 10", CM::DirectElimination, 2, youth, "DE: Youth 10 ", "DE: Youth 10", true, true, false, false},
        {"DE best of 3", CM::DirectElimination, 1, best, "DE: Best 2 of 3", "DE: Best 2 of 3", false, true, true,
         false},
        {"team relay", CM::Team, 3, relay, "Team: Relay", "Team: Relay", true, true, false, true},
        {"team 5 of 9", CM::Team, 3, fiveOf9, "Team: 5 of 9", "Team: 5 of 9", false, false, true, true},
        {"team all 9", CM::Team, 3, all9, "Team: All 9", "Team: All 9", false, false, true, true},
    };
    for (const Row& row : rows) {
        // A new board for each row keeps captions and frames drawn for the previous format from
        // satisfying the checks.
        MakeBoard("DERIZ1280x1024");
        Settings().SetFormat(row.format);
        Competition().CompetitionMode = row.mode;
        engine::Clock().PeriodCount = row.periods;
        engine::SetBoutFormat();
        SCOPED_TRACE(row.what);
        EXPECT_EQ(L("lblFormat")->text(), row.caption);
        if (row.mode != CompetitionMode::SingleBout) {
            EXPECT_EQ(L("lblTeamFormat")->text(), row.teamCaption);
        }
        EXPECT_EQ(board->Button("cmdNonCombat")->isEnabled(), row.pCard);
        EXPECT_EQ(Shown("lblPleft"), row.pLabels);
        EXPECT_EQ(Shown("lblPright"), row.pLabels);
        EXPECT_EQ(Shown("lblMatchLeft"), row.matches);
        EXPECT_EQ(Shown("frmTeamRound"), row.teamFrame);
        EXPECT_EQ(Shown("frmFormat"), !row.teamFrame);
        // The sheet's caption for changing the type is Pool where the board's own format caption
        // is empty.
        EXPECT_EQ(sheets.changeTypeCaption, QString(row.caption).isEmpty() ? QString("Pool") : QString(row.caption));
        // Guards the iterator arithmetic below, which needs at least three entries. Only the last
        // three are compared, so messages sent earlier in the row do not matter.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(kaq::test::CallLog(calls.end() - 3, calls.end()),
                  (kaq::test::CallLog{"NetRemote 1 255", "NetRemote 2 255", "NetRemote 6 255"}));
    }
}

// The board wired as the program wires it, so a restore draws on it.
class RestoredFormatTest : public BoardTest {
protected:
    // The sound module's state and the saved status are reached through global accessors and
    // outlive the fixture, so they are put back to defaults for the tests that follow.
    void TearDown() override {
        BoardTest::TearDown();
        engine::SoundModule() = engine::SoundModuleState{};
        SavedStatus() = StatusRecord{};
    }
    BoardWindowProvider boardWindow;
    ScopedProvider<BoardWindow> boardWindowInstalled{&boardWindow};
};

TEST_F(RestoredFormatTest, ARestoredStatusShowsItsFormatOnTheBoard) {
    const struct {
        BoutType boutType;
        const char* caption;
        bool pCard, matchCounters;
    } rows[] = {
        {BoutType::SingleBout, "", false, false},
        {BoutType::DeThreePeriods, "DE: 3 Periods", true, false},
        {BoutType::DeBestOf3, "DE: Best 2 of 3", false, true},
        {BoutType::TeamNineBouts, "Team: 5 of 9", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.boutType));
        // What the board showed before the restore must not stay.
        L("lblFormat")->setText("Team: Relay");
        // The button and the counters start as the opposite of what the row expects, so a restore
        // that draws nothing fails on each of them.
        board->Button("cmdNonCombat")->setEnabled(!row.pCard);
        L("lblMatchLeft")->setVisible(!row.matchCounters);
        L("lblMatchRight")->setVisible(!row.matchCounters);
        StatusRecord r;
        r.BoutType = row.boutType;
        r.BestOf3WinsLeft = 1;
        SavedStatus() = r;
        engine::ShowRestoredStatus();
        EXPECT_EQ(L("lblFormat")->text(), row.caption);
        EXPECT_EQ(board->Button("cmdNonCombat")->isEnabled(), row.pCard);
        EXPECT_EQ(Shown("lblMatchLeft"), row.matchCounters);
        EXPECT_EQ(Shown("lblMatchRight"), row.matchCounters);
    }
}

// The DE format chosen while the competition is a pool or a team match is the one a DE then
// fences, whatever kind the settings name.
TEST_F(FormatTest, TheDeFormatHoldsWhateverTheCompetitionKind) {
    for (FormatKind kind : {FormatKind::Pool, FormatKind::DirectElimination, FormatKind::Team}) {
        FormatOptions f;
        f.Kind = kind;
        f.De = DeFormat::Youth10;
        Settings().SetFormat(f);
        // Setting the format for a team match first shows that this pass does not lose Youth10.
        // The later switch to direct elimination has to find it again, even when Kind says pool or
        // team.
        Competition().CompetitionMode = CompetitionMode::Team;
        engine::SetBoutFormat();
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        engine::SetBoutFormat();
        EXPECT_EQ(L("lblFormat")->text(), "DE: Youth 10 ") << static_cast<int>(kind);
        EXPECT_EQ(Competition().BoutType, BoutType::DeYouth10) << static_cast<int>(kind);
    }
}

// Fills of the three dots, the option in white and the light borders for N periods, period C.
TEST_F(FormatTest, PeriodDotsShowThePeriodsPlayedAndTheCurrentOne) {
    // Note that Y is cyan. It fills the current period's dot, G a period already over and K one
    // not reached or not part of the bout.
    const unsigned K = kBlack, Y = kCyan, G = kGrey;
    struct Row {
        int n, c;
        unsigned fills[3];
        int white;    // option in white text, 0 none
        int checked;  // option selected
        int lightBorders;
    };
    // For two periods in the second, dot 1 is grey, dot 2 cyan and dot 3 black; option 2 is both
    // white and selected, and two borders are light. The white option follows the current period,
    // the selected one the number of periods.
    const Row rows[] = {
        {3, 1, {Y, K, K}, 1, 3, 3},
        {3, 2, {G, Y, K}, 2, 3, 3},
        {3, 3, {G, G, Y}, 3, 3, 3},
        {2, 1, {Y, K, K}, 1, 2, 2},
        {2, 2, {G, Y, K}, 2, 2, 2},
        {1, 1, {Y, K, K}, 1, 1, 1},
        // Past the last period every period of the bout is over and no option is white.
        {1, 3, {G, K, K}, 0, 1, 1},
        {2, 3, {G, G, K}, 0, 2, 2},
    };
    for (const Row& row : rows) {
        engine::Clock().PeriodCount = row.n;
        engine::Clock().CurrentPeriod = row.c;
        UpdatePeriodDisplay();
        SCOPED_TRACE(testing::Message() << "N " << row.n << " C " << row.c);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(board->Shape(QString("shpP%1Dot").arg(i + 1))->FillColour(), row.fills[i]) << i;
            EXPECT_EQ(board->Shape(QString("shpP%1Dot").arg(i + 1))->BorderColour(),
                      i < row.lightBorders ? kLightGrey : kDarkGrey)
                << i;
            BoardOption* option = board->Option(QString("optPeriods%1").arg(i + 1));
            EXPECT_EQ(option->ForeColour(), i + 1 == row.white ? kWhite : kDarkGrey) << i;
            EXPECT_EQ(option->isChecked(), i + 1 == row.checked) << i;
        }
    }
}

TEST_F(FormatTest, TeamMatchDarkensEveryDotAndSendsNothing) {
    engine::Clock().PeriodCount = 3;
    engine::Clock().CurrentPeriod = 2;
    // Draws period 2 of 3 first, so that there are lit dots and light borders for the team match
    // to darken.
    UpdatePeriodDisplay();
    calls.clear();
    Competition().CompetitionMode = CompetitionMode::Team;
    UpdatePeriodDisplay();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(board->Shape(QString("shpP%1Dot").arg(i))->FillColour(), kBlack);
        EXPECT_EQ(board->Shape(QString("shpP%1Dot").arg(i))->BorderColour(), kDarkGrey);
    }
    EXPECT_TRUE(Shown("frmTeamRound"));
    // The streamed part is evaluated only when the expectation fails, that is, when calls has an
    // entry, so front() is not reached on an empty log.
    EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(FormatTest, BestOfThreeCountsMatchesInsteadOfPeriods) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    FormatOptions best;
    best.De = DeFormat::BestOf3;
    Settings().SetFormat(best);
    engine::Clock().PeriodCount = 1;
    engine::Clock().CurrentPeriod = 1;
    // The match number takes the place of the current period: match 2 fills dot 2 in cyan and dot
    // 1 in grey, although CurrentPeriod is 1. Option 2 is selected for the same reason, where
    // PeriodCount would have selected option 1.
    engine::Bout().BestOf3Match = 2;
    UpdatePeriodDisplay();
    EXPECT_TRUE(board->Option("optPeriods2")->isChecked());
    EXPECT_EQ(board->Shape("shpP2Dot")->FillColour(), kCyan);
    EXPECT_EQ(board->Shape("shpP1Dot")->FillColour(), kGrey);
}

// The period display draws what the mode's answer says of its bouts, whichever mode is on the
// strip: rounds instead of periods, matches counted as periods, and a "2" option that names
// youth 10.
TEST_F(FormatTest, PeriodDisplayIsTheModesAnswerNotTheMode) {
    struct Row {
        const char* what;
        CompetitionMode mode;
        ClockRules answer;
        bool teamRound;
        int checked;  // the option selected
        const char* two;
    };
    const Row rows[] = {
        {"periods, in a team match", CompetitionMode::Team, {}, false, 3, "2"},
        {"rounds, in a single bout", CompetitionMode::SingleBout, {.BoutIsOneRound = true}, true, 1, "2"},
        {"matches, in a pool", CompetitionMode::Pool, {.BestOf3Matches = true}, false, 2, "2"},
        {"no youth 10 caption, in a DE", CompetitionMode::DirectElimination, {}, false, 3, "2"},
        {"the youth 10 caption, in a pool", CompetitionMode::Pool, {.YouthTenOption = true}, false, 3, "Y"},
    };
    FormatOptions youth;
    youth.De = DeFormat::Youth10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Settings().SetFormat(youth);
        // Option 1 and the caption 2 are put back so that a result from the previous row cannot
        // pass for this one. The round row expects option 1 because there the period options are
        // left alone.
        board->Option("optPeriods1")->setChecked(true);
        board->Option("optPeriods2")->setText("2");
        Competition().CompetitionMode = row.mode;
        // Replaces the mode's own answer with the row's, which makes mode and answer disagree; the
        // display has to follow the answer.
        sheets.boutFormat = [&row](const FormatOptions&, int) {
            return BoutFormat{BoutType::SingleBout, false, row.answer};
        };
        engine::Clock().PeriodCount = 3;
        engine::Clock().CurrentPeriod = 1;
        engine::Bout().BestOf3Match = 2;
        calls.clear();
        UpdatePeriodDisplay();
        EXPECT_EQ(Shown("frmTeamRound"), row.teamRound);
        EXPECT_EQ(calls.empty(), row.teamRound);
        EXPECT_TRUE(board->Option(QString("optPeriods%1").arg(row.checked))->isChecked());
        EXPECT_EQ(board->Option("optPeriods2")->text(), row.two);
    }
}

// The windows of other subsystems as the restacking finds them, by their names. Each notes
// in the log when it is brought to the front and when the window system activates it. A
// window of the same name left by another test is set aside meanwhile.
class StackedWindows : public QObject {
public:
    // The log is held by reference and has to outlive this object and the windows it watches.
    explicit StackedWindows(kaq::test::CallLog& log) : log_(log) {}
    // Gives the set-aside windows their names back. They belong to others and may be gone by now,
    // in which case the QPointer is null and the entry is skipped.
    ~StackedWindows() override {
        for (auto& [window, name] : setAside_)
            if (window) window->setObjectName(name);
    }
    QWidget* Window(const QString& name) {
        // Loops because several windows may carry the name; renaming one makes the next FindWindow
        // return another or nothing.
        while (QWidget* other = FindWindow(name)) {
            setAside_.emplace_back(other, name);
            other->setObjectName(name + " (set aside)");
        }
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        w->show();
        Watch(w.get());
        windows_.push_back(std::move(w));
        // Ownership stays in windows_; the caller gets a plain pointer, valid as long as this
        // object lives.
        return windows_.back().get();
    }
    void Watch(QWidget* w) { w->installEventFilter(this); }

protected:
    // Returning false lets the event go on to the widget, so watching does not alter the
    // restacking.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const std::string name = watched->objectName().toStdString();
        if (event->type() == QEvent::ZOrderChange) log_.push_back("front " + name);
        if (event->type() == QEvent::WindowActivate) log_.push_back("active " + name);
        return false;
    }

private:
    kaq::test::CallLog& log_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<std::pair<QPointer<QWidget>, QString>> setAside_;
};

// The restacking as the operator sees it: the windows come to the front in their order, each
// is activated in turn, and the last one's control ends with the focus; the board gets the
// input back half a second later.
class RestackTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board->show();
        QApplication::processEvents();
        windows.Watch(board.get());
    }
    // What the restacking did, once the window system has moved the activation.
    kaq::test::CallLog Restacked() {
        QApplication::processEvents();  // the windows shown before are activated by then
        // Drops what showing the windows has logged. The raises are then noted first and the
        // activations follow as events are processed, so the log holds a block of front lines
        // before the active ones.
        log.clear();
        RestackWindows();
        QApplication::processEvents();
        return log;
    }

    // Declared first because the window watcher and the operator input fake below both keep a
    // reference to it and write to it.
    kaq::test::CallLog log;
    StackedWindows windows{log};
    kaq::test::FakeOperatorInput input{log};
    ScopedProvider<OperatorInput> useInput{&input};
};

TEST_F(RestackTest, WindowsComeForwardInTheirOrder) {
    for (const char* name :
         {"frmDE8", "frmDE16", "frmPriority", "frmRestPeriod", "frm10Mins", "frmMessage", "frmConfirm", "frmAbout"})
        windows.Window(name);
    QWidget* entry = windows.Window("frmFencerDataInput");
    // The entry window owns this control. As the last window raised is the entry window, its
    // cmdDone should end up with the focus.
    auto* done = new QLineEdit(entry);
    done->setObjectName("cmdDone");
    done->show();
    auto& flags = BoardFocus().Flags;
    // The flags tell the restacking which dialogs are open; a single TimeDialogOpen covers both
    // the rest window and the ten-minute one.
    flags.ScoreSheetMode = flags.AboutOpen = flags.PriorityDialogOpen = flags.TimeDialogOpen = true;
    flags.MessageOpen = flags.ConfirmOpen = flags.SheetOpen = true;
    // The sheet in use names its windows: a DE's two tables.
    sheets.windowsToRaise = {{FindWindow("frmDE8"), FindWindow("frmDE16")}};
    const std::string boardName = board->objectName().toStdString();
    // ToggleScoreSheet comes from the input fake and precedes any raise. The board is raised
    // first, so that it ends up beneath the rest, then the sheet's windows, the dialogs and the
    // data entry.
    const kaq::test::CallLog expected = {"ToggleScoreSheet",
                                         "front " + boardName,
                                         "front frmDE8",
                                         "front frmDE16",
                                         "front frmPriority",
                                         "front frmRestPeriod",
                                         "front frm10Mins",
                                         "front frmMessage",
                                         "front frmConfirm",
                                         "front frmFencerDataInput",
                                         "active " + boardName,
                                         "active frmDE8",
                                         "active frmDE16",
                                         "active frmPriority",
                                         "active frmRestPeriod",
                                         "active frm10Mins",
                                         "active frmMessage",
                                         "active frmConfirm",
                                         "active frmFencerDataInput"};
    EXPECT_EQ(Restacked(), expected);
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_EQ(QApplication::focusWidget(), done);
    // The about window is not brought forward but hidden, and its flag is cleared with it.
    EXPECT_FALSE(FindWindow("frmAbout")->isVisible());
    EXPECT_FALSE(flags.AboutOpen);
}

TEST_F(RestackTest, ASingleBoutOnlyBringsTheBoardForward) {
    // The window is visible but its flag is not set, so it must not appear in the log: the flags
    // decide, not what happens to be on the screen. With nothing above the board, the focus goes
    // to its command slider.
    windows.Window("frmPriority");
    const std::string boardName = board->objectName().toStdString();
    EXPECT_EQ(Restacked(), (kaq::test::CallLog{"front " + boardName, "active " + boardName}));
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_EQ(QApplication::focusWidget(), board->Slider("sldCmdSel"));
}

}  // namespace
}  // namespace kaq::board::test
