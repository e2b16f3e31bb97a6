// The stopwatch the server hears as the clock of a single bout under the Cyrano protocol is given
// values: each INFO carries the time the board shows, and a value the server was told already is
// not told again.
#include <functional>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

// A single bout at 2:05, or at `stopwatch`.
QByteArray SingleBoutDisp(const QByteArray& stopwatch = "2:05") {
    return "|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|" + stopwatch +
           "|I|S|N|H|R17|SMITH John|USA|%|"
           "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|";
}

class ClockReportTest : public FencingTimeProgramTest {
protected:
    // The stopwatch of each INFO received from `from` on.
    QStringList Stopwatches(std::size_t from) const {
        QStringList out;
        for (const CyranoRecord& info : Records(server, "INFO", from)) out << Field(info, H::Stopwatch);
        return out;
    }
};

TEST_F(ClockReportTest, EachInfoCarriesTheTimeTheBoardShows) {
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    server.Send(SingleBoutDisp());
    ASSERT_TRUE(server.WaitFor([&] { return Stopwatches(0).contains("2:05"); })) << Texts(server, 0);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on the strip";
    ASSERT_TRUE(remote.AskForEverything());

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* told;  // the time the INFOs it brings end on; "" for none at all
    };
    const Step steps[] = {
        {"a time set", [&] { remote.Send("SetClock1:30.00"); }, "1:30"},
        {"the same time set again", [&] { remote.Send("SetClock1:30.00"); }, ""},
        {"the server's DISP with its own stopwatch", [&] { server.Send(SingleBoutDisp("0:45")); }, "0:45"},
        {"the clock reset to the period", [&] { remote.Send("Reset Clock Only"); }, "3:00"},
        {"the same reset again", [&] { remote.Send("Reset Clock Only"); }, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(remote.KeepControl());
        const std::size_t from = server.received.size();
        step.act();
        if (*step.told != '\0') {
            ASSERT_TRUE(server.WaitFor([&] {
                const QStringList told = Stopwatches(from);
                return !told.isEmpty() && told.back() == step.told;
            })) << Texts(server, from);
            ASSERT_TRUE(remote.Read([&](const QByteArray&) { return remote.clocks.value(remote.clocks.size() - 1) == step.told; }))
                << "the board does not show " << step.told;
        }
        server.Listen(1500);
        const QStringList told = Stopwatches(from);
        if (*step.told == '\0') {
            EXPECT_TRUE(told.isEmpty()) << "told again: " << Texts(server, from);
        } else {
            EXPECT_EQ(told.back().toStdString(), step.told) << Texts(server, from);
        }
    }

    // The clock run and halted: the last INFO tells the time the board halted at.
    ASSERT_TRUE(remote.KeepControl());
    const std::size_t run = server.received.size();
    ASSERT_TRUE(remote.StartClock());
    ASSERT_TRUE(remote.Read([&](const QByteArray&) { return remote.clocks.value(remote.clocks.size() - 1) == "2:58"; }))
        << "the clock does not run";
    ASSERT_TRUE(remote.HaltClock());
    remote.Read({}, 500);
    const QString halted = remote.clocks.value(remote.clocks.size() - 1);
    ASSERT_TRUE(server.WaitFor([&] {
        const QStringList told = Stopwatches(run);
        return !told.isEmpty() && told.back() == halted;
    })) << "the halt at " << halted.toStdString() << " was not told: " << Texts(server, run);
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace kaq::link::test
