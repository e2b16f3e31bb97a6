/*
 * Plays sample scripts through RunReplay and compares exit code, output and error text with fixed
 * expectations. Most tests call it in-process through Replay, with string streams for input and
 * output, on fixture files or on scripts written inline. The last test starts the built program
 * and checks its file argument, its standard input and its exit codes. A change line holds the
 * number of the sample, counted from 0, and the new value; a run that succeeds closes with an
 * "end" line of the same form.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sstream>
#include <string>

#include "support/wait_for.h"
#include "tools/replay/replay_runner.h"

namespace kaq::tools {
namespace {

QString FixtureDir() {
    return QStringLiteral(KAQ_REPLAY_FIXTURES);
}

// A file that cannot be opened gives empty text, the same as an empty file.
std::string ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

QStringList Scripts() {
    return QDir(FixtureDir()).entryList({"*.replay"}, QDir::Files, QDir::Name);
}

struct ReplayRun {
    int code;
    std::string out, err;
};

// Output and errors are kept in separate streams, so a test can show that a failed run printed
// nothing, or exactly what came before the failure.
ReplayRun Replay(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = RunReplay(in, out, err);
    return {code, out.str(), err.str()};
}

// Every script beside its expected output: foil, épée and sabre contact times and lockouts,
// off target and the foil Net, simultaneous touches, whip-over, SBC, blocking, weapon codes
// and the lamp reset with its re-arm.
TEST(ReplayGolden, EveryScriptGivesItsExpectedOutput) {
    const QStringList scripts = Scripts();
    // With no scripts found the loop below would check nothing and pass, so a lower limit is set
    // on their number.
    ASSERT_GE(scripts.size(), 20) << "fixtures missing in " << FixtureDir().toStdString();
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        // sizeof includes the terminating zero and so gives 7, the length of ".replay" with its
        // dot.
        const QString base = FixtureDir() + "/" + name.chopped(int(sizeof("replay")));
        // ReadText would turn a missing file into empty text, and the comparison below would then
        // blame the replay for a missing fixture.
        ASSERT_TRUE(QFile::exists(base + ".expected"));
        const ReplayRun run = Replay(ReadText(base + ".replay"));
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadText(base + ".expected"));
    }
}

// Each run starts from a fresh engine: a lit lamp, a weapon or a half-shifted weapon code
// of one script must not leak into the next.
TEST(ReplayGolden, RunsDoNotShareState) {
    // Two samples are numbered 0 and 1, so the value 18 appears at sample 1 and is still there at
    // the end. The ASSERT makes sure there is something that could leak.
    const ReplayRun sabre = Replay("weapon sabre\n0C 10 *2\n");
    ASSERT_EQ(sabre.out, "1 18\nend 1 18\n");
    // The 27 samples are numbered 0 to 26 and are one short of a change: the scripts below need 28
    // of them. A value left over from the sabre run would show in place of the 0.
    const ReplayRun foil = Replay("08 10 *27\n");
    EXPECT_EQ(foil.out, "end 26 0\n");
}

TEST(ReplayScript, MalformedLinesStopTheRunWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* err;
    };
    // "*-3" and "*5x" fail differently: the first is a number out of range, the second no number
    // at all. Comment and blank lines count towards the line number, as the first case and the "#
    // c" case show.
    const Case cases[] = {
        {"04 10\n\nweapon rapier\n", "line 3: unknown weapon 'rapier' (foil, epee or sabre)\n"},
        {"weapon\n", "line 1: weapon takes one name: foil, epee or sabre\n"},
        {"04 1\n", "line 1: port B byte '1' is not two hex digits\n"},
        {"4 10\n", "line 1: '4' is neither a command nor a port A byte of two hex digits\n"},
        {"0G 10\n", "line 1: '0G' is neither a command nor a port A byte of two hex digits\n"},
        {"04\n", "line 1: missing the port B byte\n"},
        {"# c\n04 10 *0\n", "line 2: repeat count must be 1 to 100000000\n"},
        {"04 10 *-3\n", "line 1: repeat count must be 1 to 100000000\n"},
        {"04 10 x5\n", "line 1: repeat 'x5' must be '*' and a count\n"},
        {"04 10 *5x\n", "line 1: repeat count '5x' is not a number\n"},
        {"04 10 *2 7\n", "line 1: too many fields: expected 'AA BB' or 'AA BB *N'\n"},
        {"clock\n", "line 1: clock takes start or stop\n"},
        {"04 10\nclock go\n", "line 2: clock takes start or stop\n"},
        {"clock start now\n", "line 1: clock takes start or stop\n"},
        {"reset\n", "line 1: 'reset' is neither a command nor a port A byte of two hex digits\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ReplayRun run = Replay(c.script);
        EXPECT_EQ(run.code, kReplayMalformed);
        EXPECT_EQ(run.err, c.err);
        // Holds also for the cases with a good sample before the bad line: one 04 10 changes
        // nothing, and a failed run prints no "end" line.
        EXPECT_EQ(run.out, "");
    }
}

TEST(ReplayScript, OutputBeforeABadLineStaysAndNothingFollowsIt) {
    // Samples 0 and 1 are 04 10, samples 2 to 29 are 08 10, and the change comes with the 28th of
    // these, at number 29. The 9000 samples after the bad line must not be played.
    const ReplayRun run = Replay("04 10 *2\n08 10 *28\nbad line\n04 10 *9000\n");
    EXPECT_EQ(run.code, kReplayMalformed);
    EXPECT_EQ(run.out, "29 18\n");  // no "end" line, no lamp reset from the samples after it
    EXPECT_EQ(run.err, "line 3: 'bad' is neither a command nor a port A byte of two hex digits\n");
}

TEST(ReplayScript, CommentsBlanksAndCaseOfHexAreAccepted) {
    // Two and 28 samples make 0 to 29, and the lower-case "0c 10" is sample 30. It leaves the
    // value at 18, so it shows only in the "end" line.
    const ReplayRun run = Replay("# foil\n\n   \r\n  04 10 *2  \r\n\t# indented comment\n08 10 *28\n0c 10\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "29 18\nend 30 18\n");
    // An empty script is valid; with no sample played, the last sample number is -1.
    EXPECT_EQ(Replay("").out, "end -1 0\n");
}

// The built program: a script file as argument or on standard input, and the exit code 2.
TEST(ReplayTool, ProgramReadsFileOrStandardInput) {
    // The same script goes in by both routes and must give the same bytes.
    const QString script = FixtureDir() + "/foil_lockout_602.replay";
    const QByteArray expected = QByteArray::fromStdString(ReadText(FixtureDir() + "/foil_lockout_602.expected"));

    QProcess byFile;
    byFile.start(KAQ_REPLAY_EXE, {script});
    ASSERT_TRUE(byFile.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(byFile.exitCode(), 0);
    EXPECT_EQ(byFile.readAllStandardOutput(), expected);

    QProcess byStdin;
    byStdin.start(KAQ_REPLAY_EXE, {});
    byStdin.write(QByteArray::fromStdString(ReadText(script)));
    // A well-formed script ends only where its input ends, so with the channel left open the
    // program would go on waiting for more lines.
    byStdin.closeWriteChannel();
    ASSERT_TRUE(byStdin.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(byStdin.readAllStandardOutput(), expected);

    // A missing script or a folder is refused, not replayed as an empty script.
    for (const QString& wrong : {FixtureDir() + "/no-such.replay", FixtureDir()}) {
        QProcess refused;
        refused.start(KAQ_REPLAY_EXE, {wrong});
        ASSERT_TRUE(refused.waitForFinished(kaq::test::kPatienceMs));
        // Status 1 keeps a script that cannot be read apart from a malformed one, which gives
        // kReplayMalformed; the message must name the path.
        EXPECT_EQ(refused.exitCode(), 1) << wrong.toStdString();
        EXPECT_EQ(refused.readAllStandardOutput(), "") << wrong.toStdString();
        EXPECT_TRUE(refused.readAllStandardError().contains(wrong.toUtf8())) << wrong.toStdString();
    }

    QProcess bad;
    bad.start(KAQ_REPLAY_EXE, {});
    bad.write("04 10\nweapon foil epee\n");
    bad.closeWriteChannel();
    ASSERT_TRUE(bad.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(bad.exitCode(), kReplayMalformed);
    EXPECT_EQ(bad.readAllStandardOutput(), "");
    EXPECT_EQ(bad.readAllStandardError(), "line 2: weapon takes one name: foil, epee or sabre\n");
}

}  // namespace
}  // namespace kaq::tools
