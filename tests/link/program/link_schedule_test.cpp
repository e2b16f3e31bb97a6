// Seeded schedules of the link: the real program fences a pool of four, a DE of eight or a team
// match that a server keeping its own match pointer assigns bout by bout under the Cyrano
// protocol, and at steps the seed chooses the server sends its DISP again (unchanged, at the live
// score, after the bout's end, a finished bout's while the next is fenced), answers late, loses a
// DISP, an end message or its ACK, sends a HELLO or moves on late, while the strip is killed
// (kill -9) and started again, and the operator takes a pool's or DE's bout, or a relay before the
// last, back with the sheet's Back after its end and fences it again. After every step
// the strip must answer (its remote acts, its touches score, the board shows what it showed), and
// every message the server receives is checked as it comes (schedule_server.h says what "once"
// means). The schedule waits for what the strip sends or shows, never for a time.
//
// A few fixed seeds run with the tests. KAQ_SCHEDULES names other schedules to run instead
// (e.g. "pool:1-50,de:7,team:3-9"), as scripts/schedules does for many seeds; a failing schedule
// prints its seed and its steps, and the same seed replays the same steps
// (tests/support/schedule_seeds.h).
// KAQ_LINK_SCHEDULE_WITHOUT leaves kinds of step out of every schedule (e.g. "kill-between,lost-end",
// the names in kStepKinds): the same draws are made and a step left out is passed over, so the
// rest of the schedule stays as it was unless the step left out would have changed the board.
// KAQ_LINK_SCHEDULE_PRINT=1 prints every schedule's steps, not only those of one that fails.
// KAQ_LINK_SCHEDULE_PATIENCE_MS bounds each wait for the strip (default: the tests' patience).
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "link/program/schedule_competition.h"
#include "link/program/schedule_server.h"
#include "support/de_sheet_controls.h"
#include "support/pool_sheet_controls.h"
#include "support/team_sheet_controls.h"

namespace kaq::link::test {
namespace {

// The schedules run: those KAQ_SCHEDULES names of the link's kinds, else the fixed ones, which
// between them take every kind of step at every moment of a bout (the sanitizer tree, the longer
// run, takes the shortest).
std::vector<ScheduleSeed> Schedules() {
    return kaq::test::SchedulesToRun({"pool", "de", "team"},
                                     {{"pool", 3}, {"pool", 11, true}, {"de", 5, true}, {"team", 2, true}});
}

// The kinds of step a schedule draws, as KAQ_LINK_SCHEDULE_WITHOUT names them.
constexpr const char* kStepKinds[] = {
    "hello",             // the server sends a HELLO
    "resend-mid-bout",   // the server sends the DISP of the bout being fenced again
    "kill-mid-bout",     // the strip killed and started again while a bout is fenced
    "kill-between",      // ... after a bout's end, before the next one is taken up
    "resend-after-end",  // the server sends a finished bout's DISP again
    "lost-disp",         // the server's DISP of the next bout is lost; it shows it again later
    "lost-end",          // an end message is lost on its way to the server
    "lost-ack",          // the ACK of an end message is lost on its way to the strip
    "late-ack",          // the ACK of an end message goes a few steps late
    "back",              // Back on the sheet after a bout's end: the bout is fenced again
    "show-finished",     // the server shows the bout before while the next is fenced
};

QStringList StepsLeftOut() {
    QStringList out;
    for (const QString& name : qEnvironmentVariable("KAQ_LINK_SCHEDULE_WITHOUT").split(',', Qt::SkipEmptyParts)) {
        if (std::none_of(std::begin(kStepKinds), std::end(kStepKinds),
                         [&](const char* kind) { return name.trimmed() == QLatin1String(kind); }))
            kaq::test::BadScheduleVariable("KAQ_LINK_SCHEDULE_WITHOUT",
                                           QStringLiteral("names \"%1\", not a kind of step").arg(name));
        out << name.trimmed();
    }
    return out;
}

// A schedule stops at the end of the step where it found something, or where the strip did not
// answer; what it found is in its record.
struct ScheduleStopped {};

class LinkScheduleTest : public FencingTimeProgramTest, public ::testing::WithParamInterface<ScheduleSeed> {
protected:
    void RunSchedule(ScheduleKind kind, std::uint64_t seed);

private:
    // --- the record ---
    // Each step with the seconds since the start, which only help to read a record.
    void Step(const QString& text) {
        sched_->step = ++steps_;
        trace_ << QStringLiteral("%1. [%2 s] %3").arg(steps_).arg(clock_.elapsed() / 1000.0, 0, 'f', 1).arg(text);
    }
    void Note(const QString& text) { trace_ << QStringLiteral("      ~ ") + text; }
    void Violation(const QString& text) {
        violations_ << QStringLiteral("at step %1: %2").arg(steps_).arg(text);
        Note(QStringLiteral("FOUND: ") + text);
    }
    [[noreturn]] void Stop(const QString& why) {
        Violation(why);
        Screenshot();
        throw ScheduleStopped{};
    }
    // What the strip's screen showed where the schedule stopped, for its record.
    void Screenshot() {
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (display.isEmpty() || import.isEmpty()) return;
        const QString path =
            QDir::tempPath() + QStringLiteral("/link-schedule-%1-%2.png").arg(KindName(kind_)).arg(seed_);
        if (QProcess::execute(import, {"-display", display, "-window", "root", path}) == 0)
            Note(QStringLiteral("the strip's screen then: ") + path);
    }
    // Whether a step of `kind` is taken; one left out is marked in the record where it fell.
    bool Allowed(const char* kind) {
        if (!leftOut_.contains(QLatin1String(kind))) return true;
        trace_ << QStringLiteral("   (left out: %1)").arg(QLatin1String(kind));
        return false;
    }

    // Serves the server until `done`; the strip not doing it within the patience stops the
    // schedule, and so does a fault found meanwhile (what was awaited came, but wrong).
    void Await(const std::function<bool()>& done, const QString& what) {
        HelloIfDue();
        const qsizetype found = violations_.size();
        if (sched_->Serve([&] { return done() || violations_.size() > found; }, patienceMs_) &&
            violations_.size() == found)
            return;
        if (violations_.size() > found) throw ScheduleStopped{};
        Stop(QStringLiteral("waited in vain for ") + what);
    }
    void ServeWhatCame() {
        sched_->Serve([] { return true; }, 0);
    }
    // After each step: what the server holds back until then goes, and a fault found stops the
    // schedule.
    void AfterEachStep() {
        ServeWhatCame();
        sched_->SendLateAcks();
        HelloIfDue();
        if (!violations_.isEmpty()) throw ScheduleStopped{};
    }
    // The HELLO a restart put off goes in the step after it: before the step waits for the
    // strip, or once it is done.
    void HelloIfDue() {
        if (helloAfter_ == 0 || steps_ < helloAfter_) return;
        helloAfter_ = 0;
        Note(QStringLiteral("server: the HELLO put off goes"));
        sched_->Hello();
    }

    // --- the bout on the strip ---
    ScheduleBout& Bout() { return sched_->bouts.back(); }
    int BoutIndex() const { return static_cast<int>(sched_->bouts.size()) - 1; }
    bool AtLimit() { return std::max(Bout().Now().Right, Bout().Now().Left) >= Bout().Match.Limit; }
    // Whether the strip answers a HELLO or a DISP now: mid-bout, and after a bout's end but
    // between relays, where it waits for the next relay and says nothing.
    bool Answers(bool midBout) const {
        return midBout || kind_ != ScheduleKind::Team || BoutIndex() == competition_->MatchCount() - 1;
    }
    // A report of bout `i` from `from` on, at the scores `at`.
    bool Reported(std::size_t from, int i, const BoutOutcome& at) {
        for (const auto& [index, r] : sched_->Infos(from))
            if (sched_->BoutNamed(r) == i && OutcomeOf(r).Right == at.Right && OutcomeOf(r).Left == at.Left)
                return true;
        return false;
    }
    // An end message the strip has to send again: the server lost it and has no result of the
    // bout. (One whose ACK was lost or is late may come again, but the server has its result.)
    bool EndOwed() const {
        for (const ScheduleBout& b : sched_->bouts)
            if (b.EndHeard && (!b.Recorded || b.TakenBack)) return true;
        return false;
    }

    // --- the steps ---
    void TakeTheRemote();
    void ExpectTheBoard(const BoutOutcome& at, const QString& when);
    void KeepTheRemote();
    void TakeTheBoard();
    void Touch(bool left);
    void Kill(bool midBout, std::uint64_t draw, bool movedOn = false);
    void DrawEndFates(ScheduleBout& b);
    QString FatesText(const ScheduleBout& b) const;
    void Hello(bool midBout);
    void ResendDisp(bool live, std::uint64_t draw);
    void DispAfterTheEnd(bool asSent);
    void ShowFinished();
    void TakeBack();
    QString SheetTitle() const;
    QPoint BackOnTheSheet() const;
    void AwaitEndsAgain(const QString& who);
    void ShowBout(int i);
    void FenceBout();
    void EndBout();
    bool BetweenBouts();
    void CheckResults();
    std::string Record() const;
    QString Summary() const;

    ScheduleKind kind_ = ScheduleKind::Pool;
    std::uint64_t seed_ = 0;
    QStringList leftOut_;
    std::unique_ptr<ScheduleDraws> draws_;
    std::unique_ptr<ScheduleCompetition> competition_;
    std::unique_ptr<ScheduleServer> sched_;
    std::unique_ptr<StripRemote> remote_;
    QStringList trace_;
    QStringList violations_;
    int steps_ = 0;
    int helloAfter_ = 0;    // a HELLO goes once this step is done
    bool sheetUp_ = false;  // the bout's end by Reset brought its sheet up, and nothing happened since
    int patienceMs_ = kaq::test::kPatienceMs;
    QElapsedTimer clock_;
    QElapsedTimer remoteSpoke_;  // since the remote last spoke; invalid for a new remote
};

void LinkScheduleTest::TakeTheRemote() {
    remote_ = std::make_unique<StripRemote>();
    remoteSpoke_.invalidate();
    if (!remote_->Connect()) Stop(QStringLiteral("no network remote on the strip"));
    if (!remote_->Read([](const QByteArray& m) { return m[0] == 2; }, patienceMs_))
        Stop(QStringLiteral("the strip told the remote no scores"));
}

// The remote is told the board's scores `at`: after a change, it waits for them.
void LinkScheduleTest::ExpectTheBoard(const BoutOutcome& at, const QString& when) {
    if (remote_->rightScore == at.Right && remote_->leftScore == at.Left) return;
    const bool shows = remote_->Read(
        [&](const QByteArray& m) {
            return m[0] == 2 && static_cast<unsigned char>(m[5]) == at.Right &&
                   static_cast<unsigned char>(m[4]) == at.Left;
        },
        patienceMs_);
    if (!shows)
        Stop(QStringLiteral("%1 the board shows %2-%3, not %4-%5")
                 .arg(when)
                 .arg(remote_->rightScore)
                 .arg(remote_->leftScore)
                 .arg(at.Right)
                 .arg(at.Left));
}

// The remote keeps control, which a strip gives up after ten silent seconds: a remote quiet for
// a few seconds speaks again. A strip that does not answer it stops the schedule.
void LinkScheduleTest::KeepTheRemote() {
    if (remoteSpoke_.isValid() && remoteSpoke_.elapsed() < 4000) return;
    if (!remote_->KeepControl()) Stop(QStringLiteral("the strip does not answer its remote"));
    remoteSpoke_.start();
}

// A sheet that came up with a bout taken up is closed (the remote's Go is its Done), and a clock
// that Go started instead is halted: the board has the keys.
void LinkScheduleTest::TakeTheBoard() {
    KeepTheRemote();
    remote_->CloseTheSheet();
    if (!remote_->HaltClock()) Stop(QStringLiteral("the clock does not halt"));
}

// One touch keyed on the remote: the board scores it, at once.
void LinkScheduleTest::Touch(bool left) {
    BoutOutcome next = Bout().Now();
    (left ? next.Left : next.Right) += 1;
    Step(QStringLiteral("touch %1: %2-%3").arg(left ? "left" : "right").arg(next.Right).arg(next.Left));
    KeepTheRemote();
    remote_->Send(left ? "Left+" : "Right+");
    Bout().Board.push_back(next);
    ExpectTheBoard(next, QStringLiteral("the touch was not scored:"));
}

// Killed with kill -9 and started again. The server speaks every few seconds: it sends a HELLO,
// or its last DISP again, at once or after the next step. A new remote takes the strip, which
// shows what it showed; an end message the server lost goes again. A DE bout killed at its touch
// limit is over: the restart records it in the tableau, clears the board, and sends its end once
// the server speaks (a pool bout or a relay stays on the board until the operator ends it).
void LinkScheduleTest::Kill(bool midBout, std::uint64_t draw, bool movedOn) {
    int after = ScheduleDraws(draw).Weighted({40, 30, 30});
    // The server that moved on would show the next bout: that is the schedule's next step.
    if (after == 1 && (movedOn || !Allowed(midBout ? "resend-mid-bout" : "resend-after-end"))) after = 0;
    const bool restartEnds = midBout && kind_ == ScheduleKind::DE && AtLimit();
    static const char* kAfter[] = {"a HELLO", "its last DISP again", "a HELLO after the next step"};
    QString text = QStringLiteral("kill -9 the strip and start it again; the server then sends %1").arg(kAfter[after]);
    if (restartEnds) {
        DrawEndFates(Bout());
        Bout().Final = Bout().Match.Outcome(Bout().Now().Right, Bout().Now().Left);
        text += QStringLiteral("; the restart ends %1 at %2; its end message: %3")
                    .arg(Bout().Match.Name(), Bout().Final->Text(), FatesText(Bout()));
        midBout = false;
    }
    Step(text);
    ServeWhatCame();
    remote_.reset();
    KillAndLaunch();
    if (HasFatalFailure()) throw ScheduleStopped{};
    const std::size_t from = sched_->Received();
    sched_->StripKilled();
    // Mid-bout the strip answers at the board's score, after a bout's end with its result.
    const BoutOutcome told = midBout ? Bout().Now() : *Bout().Final;
    if (after == 0) {
        sched_->Hello();
        if (Answers(midBout)) Await([&] { return Reported(from, BoutIndex(), told); }, "the HELLO's answer");
    } else if (after == 1) {
        const BoutOutcome shown = OutcomeOf(sched_->LastDisp());
        sched_->Resend(sched_->LastDisp());
        if (midBout) Bout().Board.push_back(shown);
        if (Answers(midBout))
            Await([&] { return Reported(from, BoutIndex(), midBout ? shown : told); }, "the answer to the DISP");
    } else {
        helloAfter_ = steps_ + 1;
    }
    TakeTheRemote();
    if (midBout) {
        // A sheet that comes back with the bout is closed, as after the DISP that brought it.
        TakeTheBoard();
        ExpectTheBoard(Bout().Now(), QStringLiteral("restarted,"));
    }
    if (EndOwed() && after != 2) AwaitEndsAgain(QStringLiteral("the restarted strip"));
}

void LinkScheduleTest::Hello(bool midBout) {
    Step(QStringLiteral("the server sends a HELLO"));
    const std::size_t from = sched_->Received();
    sched_->Hello();
    if (Answers(midBout))
        Await([&] { return Reported(from, BoutIndex(), midBout ? Bout().Now() : *Bout().Final); },
              "the HELLO's answer");
}

// The server sends its last DISP of the bout again, or the DISP at the live score: the board
// takes the server's score and the strip answers with it; its keys act at once.
void LinkScheduleTest::ResendDisp(bool live, std::uint64_t draw) {
    QByteArray disp = sched_->LastDisp();
    BoutOutcome shown = OutcomeOf(disp);
    if (live) {
        const QString state = ScheduleDraws(draw).Percent(50) ? QStringLiteral("H") : QStringLiteral("W");
        shown = Bout().Now();
        disp = competition_->Disp(Bout().Match, shown, state);
        Step(QStringLiteral("the server sends the DISP again at the live score %1-%2, state %3")
                 .arg(shown.Right)
                 .arg(shown.Left)
                 .arg(state));
    } else {
        Step(QStringLiteral("the server sends its last DISP again, at %1-%2").arg(shown.Right).arg(shown.Left));
    }
    const std::size_t from = sched_->Received();
    sched_->Resend(disp);
    Bout().Board.push_back(shown);
    Await([&] { return Reported(from, BoutIndex(), shown); }, "the answer to the DISP");
    ExpectTheBoard(shown, QStringLiteral("after the server's DISP"));
}

// The server, which has not moved on yet, sends the finished bout's DISP again: as it last sent
// it, or at the bout's final score. The strip answers with the bout's result.
void LinkScheduleTest::DispAfterTheEnd(bool asSent) {
    QByteArray disp = sched_->LastDisp();
    if (!asSent) disp = competition_->Disp(Bout().Match, {Bout().Final->Right, Bout().Final->Left}, "H");
    const BoutOutcome shown = OutcomeOf(disp);
    Step(QStringLiteral("the server sends the finished bout's DISP again, at %1-%2").arg(shown.Right).arg(shown.Left));
    const std::size_t from = sched_->Received();
    sched_->Resend(disp);
    if (Answers(false)) Await([&] { return Reported(from, BoutIndex(), *Bout().Final); }, "the answer to the DISP");
}

void LinkScheduleTest::AwaitEndsAgain(const QString& who) {
    Note(who + QStringLiteral(" owes an end message the server lost: the server waits for it"));
    Await([&] { return !EndOwed(); }, QStringLiteral("the end message the server lost, sent again"));
}

// The server moves on to bout `i` and shows it (its DISP perhaps lost first); the strip takes it
// up and answers, and the operator closes the sheet that came up with it.
void LinkScheduleTest::ShowBout(int i) {
    const ScheduleMatch m = competition_->MatchAt(i, sched_->Results());
    if (i > 0 && draws_->Percent(15)) {
        const bool kill = draws_->Percent(50);
        const std::uint64_t draw = draws_->Next();
        if (Allowed("lost-disp")) {
            Step(QStringLiteral("the server moves on to %1; its DISP is lost").arg(m.Name()));
            AfterEachStep();
            if (kill && Allowed("kill-between"))
                Kill(false, draw, true);
            else if (!kill && Allowed("hello"))
                Hello(false);
            AfterEachStep();
        }
    }
    const BoutOutcome start{m.StartRight, m.StartLeft};
    sched_->bouts.push_back({m, {start}});
    Step(QStringLiteral("the server shows %1 at %2-%3").arg(m.Name()).arg(start.Right).arg(start.Left));
    const std::size_t from = sched_->Received();
    sched_->Show(i, competition_->Disp(m, start, "W"));
    Await([&] { return Reported(from, i, start); }, QStringLiteral("the answer to the DISP of ") + m.Name());
    TakeTheBoard();
    ExpectTheBoard(start, QStringLiteral("the bout taken up,"));
    AfterEachStep();
}

// Touches for either side to the bout's limit, with the schedule's steps between them and at
// the limit.
void LinkScheduleTest::FenceBout() {
    const int eventPercent = kind_ == ScheduleKind::Pool ? 15 : kind_ == ScheduleKind::DE ? 5 : 8;
    while (!Bout().Final) {
        if (AtLimit() && !draws_->Percent(30)) break;
        if (AtLimit() || draws_->Percent(eventPercent)) {
            const int event = draws_->Weighted({30, 15, 20, 25, 10});
            const std::uint64_t draw = draws_->Next();
            switch (event) {
            case 0:
                if (Allowed("hello")) Hello(true);
                break;
            case 1:
                if (Allowed("resend-mid-bout")) ResendDisp(false, draw);
                break;
            case 2:
                if (Allowed("resend-mid-bout")) ResendDisp(true, draw);
                break;
            case 3:
                if (Allowed("kill-mid-bout")) Kill(true, draw);
                break;
            case 4:
                if (BoutIndex() > 0 && Allowed("show-finished")) ShowFinished();
                break;
            }
        } else {
            Touch(draws_->Percent(50));
        }
        AfterEachStep();
    }
}

// The server shows the bout before the one fenced again, as it has it (its result, once recorded):
// the strip answers with that bout's result, and the board keeps the bout being fenced, also once
// Back took the bout being fenced back.
void LinkScheduleTest::ShowFinished() {
    const int i = BoutIndex() - 1;
    const ScheduleBout& before = sched_->bouts[static_cast<std::size_t>(i)];
    const BoutOutcome shown =
        before.Recorded.value_or(before.Match.Outcome(before.Match.StartRight, before.Match.StartLeft));
    Step(QStringLiteral("the server looks back at %1, showing it at %2").arg(before.Match.Name(), shown.Text()));
    const std::size_t from = sched_->Received();
    sched_->ShowAgain(i, competition_->Disp(before.Match, shown, QStringLiteral("H")));
    Await([&] { return Reported(from, i, *before.Final); }, QStringLiteral("the answer to the finished bout's DISP"));
    ExpectTheBoard(Bout().Now(), QStringLiteral("the finished bout shown again,"));
}

// What becomes of the bout's end message and of the ones the strip sends again.
void LinkScheduleTest::DrawEndFates(ScheduleBout& b) {
    static const std::vector<std::vector<EndFate>> kFates = {
        {EndFate::Ack}, {EndFate::Late}, {EndFate::LostAck}, {EndFate::Lost}, {EndFate::Lost, EndFate::LostAck}};
    static constexpr int kLateBy[] = {1, 1, 3, 12};
    b.Fates = kFates[draws_->Weighted({55, 15, 10, 15, 5})];
    b.LateBy = kLateBy[draws_->Below(4)];
    for (EndFate& f : b.Fates)
        if ((f == EndFate::Lost && !Allowed("lost-end")) || (f == EndFate::LostAck && !Allowed("lost-ack")) ||
            (f == EndFate::Late && !Allowed("late-ack")))
            f = EndFate::Ack;
}

QString LinkScheduleTest::FatesText(const ScheduleBout& b) const {
    QStringList fates;
    for (const EndFate f : b.Fates)
        fates << (f == EndFate::Late ? QStringLiteral("acknowledged %1 steps late").arg(b.LateBy) : FateName(f));
    return fates.join(QStringLiteral(", then "));
}

// The bout ended by the remote's Reset (or by a restart, above): its end message comes.
void LinkScheduleTest::EndBout() {
    ScheduleBout& b = Bout();
    const bool ended = b.Final.has_value();
    if (ended) {
        Step(QStringLiteral("the server waits for the end message of %1").arg(b.Match.Name()));
    } else {
        DrawEndFates(b);
        b.Final = b.Match.Outcome(b.Now().Right, b.Now().Left);
        Step(QStringLiteral("Reset ends %1 at %2; its end message: %3")
                 .arg(b.Match.Name(), b.Final->Text(), FatesText(b)));
        KeepTheRemote();
        if (!remote_->HaltClock()) Stop(QStringLiteral("the clock does not halt"));
        remote_->Send("Reset");
    }
    sheetUp_ = !ended;
    Await([&] { return b.EndHeard.has_value(); }, QStringLiteral("the end message of ") + b.Match.Name());
    AfterEachStep();
}

// The sheet a bout's end brings up, and its Back.
QString LinkScheduleTest::SheetTitle() const {
    switch (kind_) {
    case ScheduleKind::Pool: return QStringLiteral("Pool Score Sheet");
    case ScheduleKind::DE: return QStringLiteral("DE Final Score Sheet");
    case ScheduleKind::Team: return QStringLiteral("Team Round");
    }
    return {};
}

QPoint LinkScheduleTest::BackOnTheSheet() const {
    switch (kind_) {
    case ScheduleKind::Pool: return kaq::test::PoolSheetControl("cmdUndo");
    case ScheduleKind::DE: return kaq::test::DeSheetControl(8, "cmdUndo");
    case ScheduleKind::Team: return kaq::test::TeamSheetControl("cmdUndo");
    }
    return {};
}

// Back on the sheet the bout's end brought up (a relay's: the team sheet, which comes up between
// relays): the strip takes the bout back, its end no longer owed, and steps the server back, which
// shows the bout as it last heard it. The last touch of the side ahead is taken back, and the bout
// is fenced on.
void LinkScheduleTest::TakeBack() {
    ScheduleBout& b = Bout();
    const BoutOutcome final = *b.Final;
    Step(QStringLiteral("Back on the sheet takes %1 back from %2").arg(b.Match.Name(), final.Text()));
    const QString sheet = WindowUp(SheetTitle());
    if (sheet.isEmpty()) Stop(QStringLiteral("the sheet went down"));
    const std::size_t from = sched_->Received();
    sched_->TakeBack(BoutIndex(), competition_->Disp(b.Match, final, QStringLiteral("H")));
    if (!ClickUntil(sheet, BackOnTheSheet(),
                    [&] { return sched_->Serve([&] { return server.Count("PREV", from) > 0; }, 0); }))
        Stop(QStringLiteral("Back sent no PREV"));
    b.Board.push_back({final.Right, final.Left});
    // A HELLO after the DISP that answered the PREV: its answer comes once the strip has that DISP,
    // whose values go on the board.
    std::size_t prev = from;
    while (QString::fromLatin1(server.received[prev]).section('|', 2, 2) != QLatin1String("PREV")) ++prev;
    sched_->Hello();
    Await(
        [&] {
            for (const auto& [index, r] : sched_->Infos(prev))
                if (sched_->BoutNamed(r) == BoutIndex() && Field(r, H::State) != QLatin1String("E")) return true;
            return false;
        },
        QStringLiteral("the bout taken back, reported"));
    AfterEachStep();
    const bool rightWon = final.Right > final.Left;
    BoutOutcome taken = b.Now();
    (rightWon ? taken.Right : taken.Left) -= 1;
    Step(QStringLiteral("the touch is taken back: %1-%2").arg(taken.Right).arg(taken.Left));
    TakeTheBoard();
    remote_->Send(rightWon ? "Right-" : "Left-");
    b.Board.push_back(taken);
    ExpectTheBoard(taken, QStringLiteral("the touch was not taken back:"));
}

// Between a bout's end and the server's next DISP: Back (true: the bout is fenced again), or the
// schedule's steps, then the server waits for the result it lost.
bool LinkScheduleTest::BetweenBouts() {
    const bool backDrawn = draws_->Percent(15);
    // A sheet that is not up (as after a restart between bouts) offers no Back, nor does the end of
    // the team match's last relay, which brings no sheet up.
    const bool lastRelay = kind_ == ScheduleKind::Team && BoutIndex() == competition_->MatchCount() - 1;
    if (backDrawn && sheetUp_ && !lastRelay && Bout().LateAcks.empty() && Allowed("back") &&
        !WindowUp(SheetTitle()).isEmpty()) {
        TakeBack();
        AfterEachStep();
        return true;
    }
    const int n = draws_->Weighted({35, 40, 25});
    for (int k = 0; k < n; ++k) {
        const int event = draws_->Weighted({35, 30, 35});
        const std::uint64_t draw = draws_->Next();
        switch (event) {
        case 0:
            if (Allowed("hello")) Hello(false);
            break;
        case 1:
            if (Allowed("kill-between")) Kill(false, draw);
            break;
        case 2:
            if (Allowed("resend-after-end")) DispAfterTheEnd(ScheduleDraws(draw).Percent(50));
            break;
        }
        AfterEachStep();
    }
    if (EndOwed()) {
        Step(QStringLiteral("the server waits for the end message it lost"));
        AwaitEndsAgain(QStringLiteral("the strip"));
        AfterEachStep();
    }
    return false;
}

void LinkScheduleTest::CheckResults() {
    for (const ScheduleBout& b : sched_->bouts) {
        if (!b.Final) continue;
        if (!b.Recorded)
            Violation(QStringLiteral("no result of %1 reached the server").arg(b.Match.Name()));
        else if (*b.Recorded != *b.Final)
            Violation(QStringLiteral("the server recorded %1 for %2; the board ended it %3")
                          .arg(b.Recorded->Text(), b.Match.Name(), b.Final->Text()));
    }
}

std::string LinkScheduleTest::Record() const {
    std::ostringstream out;
    const std::string without = leftOut_.join(',').toStdString();
    out << "schedule " << KindName(kind_) << ':' << seed_ << (without.empty() ? "" : " without " + without)
        << " (run it again: " << (without.empty() ? "" : "KAQ_LINK_SCHEDULE_WITHOUT=" + without + ' ')
        << ScheduleSeed{KindName(kind_), seed_}.Replay() << ")\n";
    out << "what it found:\n";
    for (const QString& v : violations_) out << "  " << v.toStdString() << '\n';
    out << "its steps (~: what the server saw and did meanwhile):\n";
    for (const QString& s : trace_) out << "  " << s.toStdString() << '\n';
    return out.str();
}

void LinkScheduleTest::RunSchedule(ScheduleKind kind, std::uint64_t seed) {
    kind_ = kind;
    seed_ = seed;
    leftOut_ = StepsLeftOut();
    draws_ = std::make_unique<ScheduleDraws>(seed);
    const QString patience = qEnvironmentVariable("KAQ_LINK_SCHEDULE_PATIENCE_MS");
    if (!patience.isEmpty()) patienceMs_ = patience.toInt();
    competition_ = std::make_unique<ScheduleCompetition>(kind);
    sched_ = std::make_unique<ScheduleServer>(
        server, *competition_, [this](const QString& v) { Violation(v); }, [this](const QString& n) { Note(n); });
    allowRemotes = true;
    onDisplay = true;  // a sheet that comes up again takes the remote's Done
    clock_.start();
    ASSERT_NO_FATAL_FAILURE(Start(true));
    try {
        TakeTheRemote();
        for (int i = 0; i < competition_->MatchCount(); ++i) {
            ShowBout(i);
            do {
                FenceBout();
                EndBout();
            } while (BetweenBouts());
        }
        // The ACKs still held back go, and what comes after them is checked too.
        sched_->SendLateAcks(true);
        ServeWhatCame();
    } catch (const ScheduleStopped&) {}
    CheckResults();
    EXPECT_TRUE(violations_.isEmpty()) << Record();
    if (violations_.isEmpty() && !qEnvironmentVariableIsEmpty("KAQ_LINK_SCHEDULE_PRINT"))
        std::printf("%s", Record().c_str());
    std::printf("%s\n", qPrintable(Summary()));
}

// What the schedule took, in one line.
QString LinkScheduleTest::Summary() const {
    const auto count = [&](const char* words) {
        return std::count_if(trace_.begin(), trace_.end(), [&](const QString& line) {
            return !line.startsWith(QLatin1String("      ~")) && line.contains(QLatin1String(words));
        });
    };
    return QStringLiteral(
               "schedule %1:%2: %3 steps in %4 s: %5 kills, %6 HELLOs, %7 DISPs sent again, %8 lost, %9 late, "
               "%10 Backs, %11 finished bouts shown again")
        .arg(KindName(kind_))
        .arg(seed_)
        .arg(steps_)
        .arg(clock_.elapsed() / 1000)
        .arg(count("kill -9"))
        .arg(count("HELLO"))
        .arg(count("DISP again"))
        .arg(count(" lost"))
        .arg(count(" late"))
        .arg(count("Back on the sheet"))
        .arg(count("looks back at"));
}

TEST_P(LinkScheduleTest, EveryResultReachesTheServerOnceAndNoReportDisagreesWithTheBoard) {
    RunSchedule(*KindNamed(QString::fromStdString(GetParam().Kind)), GetParam().Seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LinkScheduleTest, ::testing::ValuesIn(Schedules()),
                         [](const auto& info) { return info.param.TestName(); });
// KAQ_SCHEDULES may name no schedule of the link.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LinkScheduleTest);

}  // namespace
}  // namespace kaq::link::test
