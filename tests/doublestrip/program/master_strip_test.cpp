// A master strip and its partner, two copies of the real program (master_and_partner.h): the bouts
// handed out and their results, the tableau's Skip and Back, and either strip killed, restarted or
// hung while a bout is out.
#include <signal.h>

#include "master_and_partner.h"

namespace kaq::doublestrip {
namespace {

TEST_F(MasterAndPartner, ABoutGoesOutItsResultComesBackAndAVanishedPartnerGivesItsBoutBack) {
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());

    // The partner fences row 2 (3 against 4, fencer 3 on its right) and makes it final.
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] {
        return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[1][0] == -1;
    })) << "the result did not reach the master's sheet";
    const PoolBoutRecord& result = saved->Pool.BoutResults[2];
    EXPECT_EQ(result.RightFencer, 3);
    EXPECT_EQ(result.LeftFencer, 4);
    EXPECT_EQ(result.RightScore, 5);
    EXPECT_EQ(result.LeftScore, 0);
    EXPECT_EQ(result.RightWon, -1);
    EXPECT_EQ(saved->Record.CurrentPoolBout, 1);  // the master's own bout is untouched

    // The next bout went out at once: row 5, 5 against 4 (rows 3 and 4 share a fencer with the
    // master's 1-2). The partner fences it; its saved status names the two.
    ASSERT_TRUE(Until([&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    std::optional<StatusFileContent> partnerSaved;
    ASSERT_TRUE(Until([&] {
        partnerSaved = partner_.Status();
        return partnerSaved && partnerSaved->Fencers[0].DisplayName == "ECHO Eve";
    })) << "the second bout did not reach the partner";
    EXPECT_EQ(partnerSaved->Fencers[1].DisplayName, "DELTA Di");

    // The partner vanishes before its Make Final: the master says so, and 5-4 is its own again. The
    // notice leaves the keyboard to the board: a touch typed while it is up counts.
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", Board(master_)}).has_value());
    partner_.Kill();
    ASSERT_FALSE(AwaitWindow(master_, "^Double Strip$").isEmpty()) << "no notice of the lost link";
    ASSERT_TRUE(Xdotool({"key", "Right"}).has_value());
    ASSERT_TRUE(Until([&] { return master_.BoardShows("0", "1"); }))
        << "the touch typed while the notice was up did not score; the keyboard is with \""
        << Xdotool({"getwindowname", Xdotool({"getwindowfocus"}).value_or("0")}).value_or("?").toStdString() << "\"";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(master_, 1));
    // With 5-4 back, the first open row after 1-2 sharing no fencer with a partner bout is 5-1.
    ASSERT_TRUE(Until([&] { return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[0][0] == -1; }));
    EXPECT_EQ(saved->Record.CurrentPoolBout, 3);
    EXPECT_EQ(saved->Pool.PoolBoutOrder[4][0], 5);  // row 5 is still to fence
    EXPECT_EQ(master_.process.state(), QProcess::Running);
}

// A master's tableau of 16 shared with A2, which is handed bout 3 (ECHO Eve against LIMA Lu).
// Skip Bout on the master passes over that bout. The master fences its own bout and Next, the
// partner's result comes in, and Back on the master takes back the master's bout only: the
// partner's stays recorded, and the master's Next then puts up the bout it skipped, never the
// partner's.
TEST_F(MasterAndPartner, SkipAndBackOnAMastersTableauLeaveThePartnersBoutToThePartner) {
    using elimination::Decided;
    ASSERT_NO_FATAL_FAILURE(SaveMastersTableau());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    const QString sixteen = "Table of Sixteen";
    ASSERT_NO_FATAL_FAILURE(LinkMaster(sixteen, test::DeSheetControl(16, "cmdDone")));
    ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ECHO Eve"; }))
        << "bout 3 did not reach the partner";
    EXPECT_EQ(partner_.Status()->Fencers[1].DisplayName, "LIMA Lu");

    // B on the master's board brings its sheet up; Skip Bout passes bout 3 (out on A2) and the
    // byes 4 and 5, and puts up bout 6 (11 against 6).
    const QString masterBoard = Board(master_);
    ASSERT_TRUE(KeyUntil(masterBoard, "b", [&] { return !Window(master_, sixteen).isEmpty(); }))
        << "B did not bring the master's sheet up; the master shows: " << Shown(master_).toStdString();
    QString sheet = Window(master_, sixteen);
    const QPoint skip = test::DeSheetControl(16, "cmdSkipBout");
    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(ClickUntil(sheet, skip.x(), skip.y(), [&] {
        return (saved = master_.Status()) && saved->Record.DE16BoutNumber != 2;
    })) << "Skip Bout did not act";
    EXPECT_EQ(saved->Record.DE16BoutNumber, 6) << "Skip put up the partner's bout";
    const QPoint done = test::DeSheetControl(16, "cmdDone");
    ASSERT_TRUE(ClickUntil(sheet, done.x(), done.y(), [&] { return Window(master_, sixteen).isEmpty(); }));

    // The master fences bout 6 to 15-0 and records it; the partner then fences bout 3 and makes it
    // final: the master records it.
    ASSERT_NO_FATAL_FAILURE(FenceToNil(master_, 15));
    saved = MasterTableauWhen([](const DEData& de) { return Decided(de.DE16Bouts[6]); });
    ASSERT_TRUE(saved) << "the master's bout was not recorded";
    EXPECT_EQ(saved->Record.DE16BoutNumber, 2);
    // The partner's board has the keys for the bout handed out; its sheet comes up at the end.
    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, 15));
    const QString partnerSheet = AwaitWindow(partner_, "DE Final Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up";
    const QPoint makeFinal = test::DeSheetControl(8, "cmdFinalize");
    ASSERT_TRUE(ClickUntil(partnerSheet, makeFinal.x(), makeFinal.y(), [&] {
        return (saved = master_.Status()) && Decided(saved->DE.DE16Bouts[3]);
    })) << "the partner's result did not reach the master";
    const DEBoutRecord partners = saved->DE.DE16Bouts[3];
    EXPECT_EQ(elimination::WinnerOf(partners), 5);

    // Back on the master's sheet, still up after its Next: bout 6 is open again, bout 3 stays.
    sheet = AwaitWindow(master_, sixteen);
    ASSERT_FALSE(sheet.isEmpty()) << "the master's sheet is not up";
    const QPoint back = test::DeSheetControl(16, "cmdUndo");
    ASSERT_TRUE(ClickUntil(sheet, back.x(), back.y(),
                           [&] { return (saved = master_.Status()) && !Decided(saved->DE.DE16Bouts[6]); }))
        << "Back did not act; " << Tableau(master_).toStdString() << "; the master shows "
        << Shown(master_).toStdString();
    EXPECT_EQ(saved->DE.DE16Bouts[3], partners) << "Back wiped the partner's result";
    EXPECT_EQ(saved->Record.DE16BoutNumber, 6);

    // The table of 16 stays up after its Back until its Done. The master's Next then records its
    // bout again (the board kept it at 15-0) and puts up bout 2.
    ASSERT_TRUE(ClickUntil(sheet, done.x(), done.y(), [&] { return Window(master_, sixteen).isEmpty(); }))
        << "Done did not close the sheet after Back";
    ASSERT_TRUE(KeyUntil(Board(master_), "n", [&] {
        return (saved = master_.Status()) && Decided(saved->DE.DE16Bouts[6]);
    })) << "Next did not record the master's bout again";
    EXPECT_EQ(saved->Record.DE16BoutNumber, 2);
    EXPECT_EQ(saved->DE.DE16Bouts[3], partners) << "the partner's bout is open again on the master";
    EXPECT_EQ(partner_.process.state(), QProcess::Running);
}

// A master hands the partner a DE bout, which the partner's board takes, and stops it while the
// partner's DE sheet is up (its referee brought it up): the partner acknowledges, clears itself
// three seconds later, and its board counts a touch again.
TEST_F(MasterAndPartner, APartnerStoppedWithItsTableauUpTakesKeysAgain) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 3));
    ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ANN A."; }));
    ASSERT_TRUE(KeyUntil(Board(partner_), "b", [&] { return !Window(partner_, "DE Final Score Sheet").isEmpty(); }))
        << "B did not bring the partner's sheet up; it shows: " << Shown(partner_).toStdString();

    master.Send(BuildDSStopMessage("A2", "0.5").toLatin1());
    ASSERT_TRUE(Until([&] { return master.Received() == "|KAQDS|DSAck|DSStop|0.5|"; })) << master.Received().toStdString();
    ASSERT_TRUE(Until([&] { return Window(partner_, "DE Final Score Sheet").isEmpty(); })) << "the sheet stayed up";
    const QString board = Board(partner_);
    ASSERT_FALSE(board.isEmpty());
    EXPECT_TRUE(KeyUntil(board, "Right", [&] { return partner_.BoardShows("0", "1"); }))
        << "the board takes no touch; the partner shows: " << Shown(partner_).toStdString();
}

// The partner dies with a touch scored in the bout a master handed it, and starts again: it keeps
// the bout with both fencers and its score, tells the operator the result stays here, and does not
// offer itself while it holds it. Once the bout is final it offers itself again and takes a master.
TEST_F(MasterAndPartner, APartnerRestartedAfterACrashKeepsItsBoutWholeUntilItIsFinal) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 2));
    ASSERT_TRUE(Until([&] { return Heard("%% DS:M1"); })) << "A2 does not serve M1";
    const QString board = Board(partner_);
    ASSERT_FALSE(board.isEmpty());
    ASSERT_TRUE(KeyUntil(board, "Right", [&] { return partner_.BoardShows("0", "1"); })) << "the touch did not score";

    partner_.Kill();
    master.Close();
    Heard("");
    heard_.clear();
    partner_.Start(display_);
    // The notice hides itself a few seconds after the start: looked for at once.
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip$").isEmpty()) << "no notice of the bout kept";
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail") || Heard("%% A2 DSNotAvail"); }))
        << "A2 is not heard after its restart";
    EXPECT_FALSE(Heard("%% A2 DSAvail")) << "A2 offers itself while it holds a bout";
    const std::optional<StatusFileContent> saved = partner_.Status();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Record.CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(saved->Fencers[0].DisplayName, "ANN A.");
    EXPECT_EQ(saved->Fencers[1].DisplayName, "BEA B.");
    EXPECT_TRUE(partner_.BoardShows("0", "1")) << "the restarted board lost the bout's score";

    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_, 1));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
        << "Make Final did not act";
    heard_.clear();
    EXPECT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); }))
        << "A2 does not offer itself once its bout is final; it says " << heard_.join(' ').toStdString();
    test::ScriptedMaster next;
    EXPECT_TRUE(Until([&] { return next.Connect(); })) << "A2 takes no master";
}

// The partner dies with the bout it was handed begun, fenced to its end before Next, or recorded
// with its sheet up for Make Final: the master's 3-4 (row 2) of its pool, or bout 3 (ECHO Eve
// against LIMA Lu) of its tableau of 16. The master takes the bout back. Restarted, the partner
// fences it on its board to its end, or finds its sheet up again, and makes it final: the result is
// kept in its status, and A1 links to it again by itself once it offers itself (nobody presses Do
// it!). A1 records it once, its own bout untouched, and hands out the next bout, not that one again.
struct RestartCase {
    const char* what;
    Shared shared;
    int scoredBeforeKill;  // touches to the right fencer
    int leftScore;         // touches to the left fencer after the restart
    bool afterNext;        // killed once Next recorded the bout and put its sheet up
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.what;
}

class RestartedPartner : public OneSharedCompetition, public ::testing::WithParamInterface<RestartCase> {
protected:
    RestartedPartner() : OneSharedCompetition(GetParam().shared) {}
};

TEST_P(RestartedPartner, AResultFencedOnARestartedPartnerReachesItsMasterOnce) {
    const RestartCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());

    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, c.scoredBeforeKill));
    if (c.afterNext) {
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_FALSE(AwaitWindow(partner_, PartnersSheet()).isEmpty())
            << "the partner's sheet did not come up with Make Final";
        // Killed once the bout is recorded: the sheet comes up while its status is being saved,
        // and killed before that, the partner comes back with the bout over on its board instead.
        ASSERT_TRUE(Until([&] {
            const auto s = partner_.Status();
            return s && (Tableau() ? elimination::Decided(s->DE.DE8Bouts[7]) : s->Record.PoolBoutsToGo == 0);
        })) << "the partner did not save its bout recorded";
    }
    partner_.Kill();
    // The master takes its bout back and says so; its notice, which would hide itself ten seconds
    // on (the notice's own tests show it on the program's clock), is clicked away.
    const QString notice = AwaitWindow(master_, "^Double Strip$");
    ASSERT_FALSE(notice.isEmpty()) << "no notice of the lost link";
    ASSERT_TRUE(ClickUntil(notice, 40, 30, [&] { return Window(master_, "^Double Strip$").isEmpty(); }))
        << "the notice stayed up";

    partner_.Start(display_);
    if (!c.afterNext) {
        ASSERT_TRUE(Until([&] { return partner_.BoardShows("0", QString::number(c.scoredBeforeKill)); }))
            << "the restarted partner lost the bout's score";
        const QString left = QString::number(c.leftScore);
        if (c.leftScore > 0) {
            ASSERT_TRUE(KeyUntil(Board(partner_), "Left",
                                 [&] { return partner_.BoardShows(left, QString::number(c.scoredBeforeKill)); }));
        }
        ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit(), c.scoredBeforeKill, left));
    }
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), c.leftScore);
}

INSTANTIATE_TEST_SUITE_P(
    KilledBeforeMakeFinal, RestartedPartner,
    ::testing::Values(RestartCase{"KilledAtOneNil", Shared::Pool, 1, 1, false},
                      RestartCase{"KilledAtFiveNil", Shared::Pool, 5, 0, false},
                      RestartCase{"KilledWithItsSheetUp", Shared::Pool, 5, 0, true},
                      RestartCase{"TableauKilledAtOneNil", Shared::TableOfSixteen, 1, 1, false},
                      RestartCase{"TableauKilledAtFifteenNil", Shared::TableOfSixteen, 15, 0, false},
                      RestartCase{"TableauKilledWithItsSheetUp", Shared::TableOfSixteen, 15, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

// The pool's last bout, 3-4, is out on the partner while the master, its own 1-2 fenced, waits with
// nothing on its board. The partner fences 3-4 to 5-2 and is killed before Make Final: the master
// puts 3-4 on its own board, at 0-0. Restarted, the partner makes its result final, and the master,
// linking to it again by itself, takes the result in place of the bout its board has not begun: the
// pool is complete and its sheet comes up with Make Final, and nothing is left to enter by hand.
TEST_F(MasterAndPartner, APartnersResultTakesThePlaceOfItsBoutOnAMastersBoardNotBegunThere) {
    ASSERT_NO_FATAL_FAILURE(
        SaveAsMaster(MastersPool({"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di"}, {{1, 2}, {3, 4}})));
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());
    ASSERT_TRUE(Until([&] {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == "CHARLIE Cy";
    })) << "3-4 did not go to the partner";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(master_));  // 1-2: the master then waits for 3-4
    ASSERT_TRUE(Until([&] {
        const auto s = master_.Status();
        return s && s->Pool.PoolBoutOrder[0][0] == -1;
    }));

    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, 5));
    const QString board = Board(partner_);
    ASSERT_TRUE(KeyUntil(board, "Left", [&] { return partner_.BoardShows("1", "5"); }));
    ASSERT_TRUE(KeyUntil(board, "Left", [&] { return partner_.BoardShows("2", "5"); }));
    ASSERT_NO_FATAL_FAILURE(Next(partner_));
    ASSERT_FALSE(AwaitWindow(partner_, "Pool Score Sheet").isEmpty()) << "the partner's sheet did not come up";
    ASSERT_TRUE(Until([&] {
        const auto s = partner_.Status();
        return s && s->Record.PoolBoutsToGo == 0;
    })) << "the partner did not save its bout recorded";
    partner_.Kill();
    ASSERT_FALSE(AwaitWindow(master_, "^Double Strip$").isEmpty()) << "no notice of the lost link";
    ASSERT_TRUE(Until([&] {
        const auto s = master_.Status();
        return s && s->Record.CurrentPoolBout == 2 && master_.BoardShows("0", "0");
    })) << "3-4 is not on the master's board";

    partner_.Start(display_);
    const QString sheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the restarted partner's sheet did not come up with Make Final";
    ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
        << "Make Final did not act";

    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(Until([&] { return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[1][0] == -1; }))
        << "the master did not take the result; the partner shows " << Shown(partner_).toStdString();
    const PoolBoutRecord& r = saved->Pool.BoutResults[2];
    EXPECT_EQ(std::tuple(r.RightFencer, r.RightScore, r.LeftFencer, r.LeftScore, r.RightWon),
              std::tuple(3, 5, 4, 2, -1));
    EXPECT_EQ(saved->Record.PoolBoutsToGo, 0);
    EXPECT_FALSE(AwaitWindow(master_, "Pool Score Sheet").isEmpty()) << "the master's sheet is not up for Make Final";
    EXPECT_TRUE(Until([&] {
        const auto s = partner_.Status();
        return s && !s->Record.DoubleStripKept.contains("|KAQDS|DSDone|");
    })) << "the partner still keeps its result";
}

// The master dies while the partner fences the bout it was handed: 3-4 (row 2) of its pool, or bout
// 2 (ECHO Eve against DELTA Di) of its tableau of 8. The partner keeps the bout, makes it final (the
// result has nowhere to go and stays in sight) and offers itself again. The master started anew
// knows its hand-out from its status: it links to the partner again by itself, its sheet up as it
// came back (nobody presses Do it!), takes the result the partner kept, once, as the bout is open
// and fenced nowhere else, and hands out the next bout, never that one again.
void PrintTo(Shared shared, std::ostream* os) {
    *os << (shared == Shared::Pool ? "a pool" : shared == Shared::TableOfEight ? "a tableau of 8" : "a tableau of 16");
}

class RestartedMaster : public OneSharedCompetition, public ::testing::WithParamInterface<Shared> {
protected:
    RestartedMaster() : OneSharedCompetition(GetParam()) {}
};

TEST_P(RestartedMaster, TakesTheResultItsPartnerKeptForItOnce) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    master_.Kill();
    ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip$").isEmpty()) << "the partner did not see the link go";
    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit()));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty())
        << "no result kept in sight; the partner shows: " << Shown(partner_).toStdString();
    heard_.clear();
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";

    master_.Start(display_);
    ASSERT_FALSE(AwaitWindow(master_, MastersSheet()).isEmpty()) << "the competition did not come back";
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), 0);
}

INSTANTIATE_TEST_SUITE_P(KilledWhileThePartnerFences, RestartedMaster,
                         ::testing::Values(Shared::Pool, Shared::TableOfEight),
                         [](const auto& info) { return info.param == Shared::Pool ? "Pool" : "TableOfEight"; });

// The master fences its own bout and Next puts its sheet up, as between any two of its bouts; the
// partner is killed meanwhile. The master says so, and stays as it was: its sheet up and answering
// (Done closes it) and then its board taking a touch, the partner's bout back on its own list.
class PartnerLostUnderTheMastersSheet : public OneSharedCompetition, public ::testing::WithParamInterface<Shared> {
protected:
    PartnerLostUnderTheMastersSheet() : OneSharedCompetition(GetParam()) {}
};

TEST_P(PartnerLostUnderTheMastersSheet, TheMasterKeepsItsSheetAndAnswers) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    ASSERT_NO_FATAL_FAILURE(FenceToNil(master_, TouchLimit()));
    const QString sheet = AwaitWindow(master_, MastersSheet());
    ASSERT_FALSE(sheet.isEmpty()) << "the master's sheet did not come up after its Next";

    partner_.Kill();
    ASSERT_FALSE(AwaitWindow(master_, "^Double Strip$").isEmpty()) << "no notice of the lost link";
    // The notice comes after whatever the lost link did to the master's windows.
    EXPECT_FALSE(Window(master_, MastersSheet()).isEmpty())
        << "the master's sheet went with the link; the master shows: " << Shown(master_).toStdString();
    ASSERT_TRUE(ClickUntil(sheet, MastersDone().x(), MastersDone().y(), [&] {
        return Window(master_, MastersSheet()).isEmpty();
    })) << "the master's sheet does not answer its Done";
    ASSERT_NO_FATAL_FAILURE(ScoreRight(master_, 0, 1));
    // The bout the partner had is the master's own again.
    const auto saved = master_.Status();
    ASSERT_TRUE(saved.has_value());
    if (Tableau())
        EXPECT_FALSE(elimination::Decided(saved->DE.DE16Bouts[3]));
    else
        EXPECT_EQ(saved->Pool.PoolBoutOrder[1][0], 3) << "3-4 is not open on the master";
    EXPECT_FALSE(saved->Record.DoubleStripKept.isEmpty()) << "the hand-out the link lost is not kept";
}

INSTANTIATE_TEST_SUITE_P(SheetUp, PartnerLostUnderTheMastersSheet,
                         ::testing::Values(Shared::Pool, Shared::TableOfSixteen),
                         [](const auto& info) { return info.param == Shared::Pool ? "Pool" : "TableOfSixteen"; });

// A1 hangs as the partner makes 3-4 final: the partner keeps the result from Make Final in its
// status, shows it once A1 has not answered for a few seconds, and offers itself again. A1 comes back
// to life: it takes the result once over the link the partner kept open, hands out the next bout,
// and the partner's window goes.
class HungMaster : public OneSharedCompetition {
protected:
    HungMaster() : OneSharedCompetition(Shared::Pool) {}
};

TEST_F(HungMaster, APartnerKeepsItsResultUntilItsMasterAnswersForIt) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit()));
    const auto master = static_cast<pid_t>(master_.process.processId());
    ASSERT_EQ(::kill(master, SIGSTOP), 0);
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    std::optional<StatusFileContent> saved;
    EXPECT_TRUE(Until([&] {
        return (saved = partner_.Status()) && saved->Record.CompetitionMode == CompetitionMode::SingleBout &&
               saved->Record.DoubleStripKept.contains("|KAQDS|DSDone|");
    })) << "the result is not kept in the partner's status: "
        << (saved ? saved->Record.DoubleStripKept.toStdString() : "no status");
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty())
        << "no result in sight; the partner shows: " << Shown(partner_).toStdString();
    heard_.clear();
    EXPECT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";

    ASSERT_EQ(::kill(master, SIGCONT), 0);
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), 0);
}

// A pool bout between ANN A. and BEA B. that master `master` hands out under `token`, as a master of
// this program sends it: the master names itself after it.
QByteArray PoolHandOut(const QString& master, const QString& token, const char* right = "ANN A.",
                       const char* left = "BEA B.") {
    const FencerBlock r{right, "RIGHT", "Rae", "", "Club", "CLB", "FRA", ""};
    const FencerBlock l{left, "LEFT", "Lou", "", "Club", "CLB", "ITA", ""};
    return (BuildDSToDoMessage({master, "A2", "epee", 2, r, l, token}) +
            BuildDSMasterMessage({master, "A2", "", 1, token}))
        .toLatin1();
}

// A partner holds a result its master M1 has not answered for: M1 is connected but silent, as a
// master that hangs. A stranger connecting to the partner's port from another host meanwhile is
// sent nothing, and its acknowledgement of the result (its token guessed) ends nothing. M1 links
// anew from its host: it is sent the result first, and its acknowledgement ends it.
TEST_F(MasterAndPartner, AKeptResultGoesOnlyToItsOwnMasterOnItsOwnLink) {
    test::ScriptedMaster m1;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(m1, 2));
    ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ANN A."; }));
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    const QString sheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }));
    ASSERT_TRUE(Until([&] { return m1.Received().contains("|KAQDS|DSDone|"); })) << "the result did not go to M1";
    // M1 does not answer: the partner treats it as lost and offers itself beside its link.
    ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty()) << "no result in sight";
    heard_.clear();
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";
    const auto keeps = [&] {
        const auto s = partner_.Status();
        return s && s->Record.DoubleStripKept.contains("|KAQDS|DSDone|");
    };
    ASSERT_TRUE(keeps());

    test::ScriptedMaster stranger;
    ASSERT_TRUE(Until([&] { return stranger.Connect(50110, QHostAddress("127.0.0.3")); })) << "A2 takes no connection";
    EXPECT_FALSE(test::HappensWithin([&] { return stranger.Received().contains("|KAQDS|DSDone|"); }, 3000))
        << "a stranger was sent " << stranger.Received().toStdString();
    stranger.Send("|KAQDS|DSAck|DSDone|0.5|");
    stranger.Close();

    test::ScriptedMaster again;
    ASSERT_TRUE(Until([&] { return again.Connect(); })) << "A2 does not take M1 again";
    again.Send(PoolHandOut("M1", "0.75", "CAT C.", "DAN D."));
    const auto servesTheNextBout = [&] {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == "CAT C.";
    };
    ASSERT_TRUE(Until([&] { return again.Received().contains("|KAQDS|DSDone|") || servesTheNextBout(); }));
    ASSERT_TRUE(again.Received().contains("|KAQDS|DSDone|"))
        << "M1 was not sent its result; the stranger's acknowledgement ended it";
    EXPECT_TRUE(again.Received().contains("|0.5|"));
    EXPECT_TRUE(keeps()) << "the result went before its master answered";
    again.Send("|KAQDS|DSAck|DSDone|0.5|");
    EXPECT_TRUE(Until([&] { return !keeps(); })) << "M1's acknowledgement did not end the result";
}

// A partner keeps the result of M1's bout (M1 vanished before Make Final). Another master, M9,
// links and hands it a bout: the partner takes none of it and drops M9's link, so that M9 fences its
// bout itself. M1 links again and is sent its result.
TEST_F(MasterAndPartner, APartnerKeepingAResultTakesNoOtherMastersBout) {
    ASSERT_NO_FATAL_FAILURE(KeepTheResultOfABoutM1Left());

    test::ScriptedMaster m9;
    ASSERT_TRUE(Until([&] { return m9.Connect(); }));
    m9.Send(PoolHandOut("M9", "0.25", "CAT C.", "DAN D."));
    const auto servesM9 = [&] {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == "CAT C.";
    };
    ASSERT_TRUE(Until([&] { return m9.Closed() || servesM9(); }));
    EXPECT_FALSE(servesM9()) << "M9's bout took the partner holding M1's result";
    EXPECT_TRUE(m9.Closed()) << "M9's link stays up with its bout refused";

    test::ScriptedMaster again;
    ASSERT_TRUE(Until([&] { return again.Connect(); })) << "M1 cannot link to A2 again";
    again.Send(PoolHandOut("M1", "0.75", "EVE E.", "FAY F."));
    EXPECT_TRUE(Until([&] { return again.Received().contains("|KAQDS|DSDone|"); })) << "M1 was not sent its result";
}

// The partner dies serving a bout and its status.kaq is found cut short at the restart: the notice
// that the status came back from its copy and the notice that the bout stays here both reach the
// operator, in one window under both captions, neither replacing the other unseen.
TEST_F(MasterAndPartner, ARestartedPartnersTwoNoticesAreBothShown) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 2));
    ASSERT_TRUE(Until([&] { return Heard("%% DS:M1"); })) << "A2 does not serve M1";
    ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ANN A."; }));

    partner_.Kill();
    master.Close();
    const auto bytes = ReadWholeFile(partner_.data + "status.kaq");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(ReplaceFile(partner_.data + "status.kaq", bytes->left(bytes->size() - 1)));
    partner_.Start(display_);
    EXPECT_FALSE(AwaitWindow(partner_, "^Saved Status / Double Strip$").isEmpty())
        << "one notice replaced the other; the partner shows: " << Shown(partner_).toStdString();
}

}  // namespace
}  // namespace kaq::doublestrip
