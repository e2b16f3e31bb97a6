/*
 * Runs short device scripts through RunDevices and compares exit code, output and error text with
 * fixed expectations. The in-process tests go through RunScript, which puts string streams in
 * place of files; one of them takes its scripts and answers from the fixture folder, the others
 * carry them inline. The last test starts the built program instead, to cover its file argument
 * and its standard input. No state is kept here between runs, so anything that carries over would
 * come from RunDevices.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sstream>
#include <string>

#include "support/wait_for.h"
#include "tools/devices/devices_runner.h"

namespace kaq::tools {
namespace {

QString FixtureDir() {
    return QStringLiteral(KAQ_DEVICES_FIXTURES);
}

// An unreadable file gives the same empty text as an empty one, so a caller that must tell them
// apart checks for the file first.
std::string ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

struct DevicesRun {
    int code;
    std::string out, err;
};

DevicesRun RunScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = RunDevices(in, out, err);
    return {code, out.str(), err.str()};
}

// Every script beside its expected output: the receiver's framing, debounce, filter and key
// tables, every board kind's bytes, and both game-pad maps.
TEST(DevicesGolden, EveryScriptGivesItsExpectedOutput) {
    const QStringList scripts = QDir(FixtureDir()).entryList({"*.devices"}, QDir::Files, QDir::Name);
    // A wrong or empty folder would give the loop nothing to do and the test would pass; this
    // floor stops that.
    ASSERT_GE(scripts.size(), 3) << "fixtures missing in " << FixtureDir().toStdString();
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        // sizeof counts the terminating zero, so it is 8, the length of ".devices" with its dot:
        // "pads.devices" becomes "pads".
        const QString base = FixtureDir() + "/" + name.chopped(int(sizeof("devices")));
        // Without this check a missing file would read as empty text and match a script that
        // prints nothing.
        ASSERT_TRUE(QFile::exists(base + ".expected"));
        const DevicesRun run = RunScript(ReadText(base + ".devices"));
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadText(base + ".expected"));
    }
}

// Each run starts afresh: a held shift, a lit lamp, a filter or a debounce stamp of one run
// must not reach the next.
TEST(DevicesGolden, RunsDoNotShareState) {
    // Leaves a filter, a held button, a lit lamp and an advanced clock behind. The rx line prints
    // no key here, yet the same text at the same time must get through in the next run.
    const DevicesRun first = RunScript("only 7F\nbutton 1 9 on\nlamps lv\nms 1000\nrx N6E0006\n");
    ASSERT_EQ(first.out.find("key"), std::string::npos);
    // rfind from position 0 can match only at the very start, which makes this a prefix test. It
    // is an ASSERT because the second run proves nothing unless a lamp was really lit.
    ASSERT_EQ(first.out.rfind("lights 432QI", 0), 0u);
    const DevicesRun next = RunScript("button 2 1 on\nms 1000\nrx N6E0006\nlamps\n");
    EXPECT_EQ(next.out, "key 69\nkey 37\n") << "no shift, any transmitter, the lamps were already dark";
}

TEST(DevicesScript, MalformedLinesStopTheRunWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* err;
    };
    // Doubled backslashes reach the script as single ones, so the \x case offers one digit, 0,
    // where two are needed. Pad 3 and button 33 lie just past their upper limits.
    const Case cases[] = {
        {"ms 10\n\nfrobnicate\n", "line 3: unknown command 'frobnicate'\n"},
        {"ms\n", "line 1: ms takes one number\n"},
        {"ms -4\n", "line 1: time '-4' must be 0 to 1000000000000\n"},
        {"board maybe\n", "line 1: board takes on or off\n"},
        {"sound\n", "line 1: sound takes on or off\n"},
        {"only 6\n", "line 1: transmitter code '6' must be two hex digits\n"},
        {"only 6G\n", "line 1: transmitter code '6G' must be two hex digits\n"},
        {"rx\n", "line 1: rx takes the text that arrives\n"},
        {"rx N6E\\x0\n", "line 1: \\x takes two hex digits\n"},
        {"rx N6E\\q\n", "line 1: unknown escape \\q (\\r, \\n, \\\\ or \\xHH)\n"},
        {"rx ab\\\n", "line 1: a lone backslash ends the text\n"},
        {"lamps lv xx\n", "line 1: unknown lamp 'xx' (lv rv lo ro ls rs lb rb)\n"},
        {"button 3 1 on\n", "line 1: pad '3' must be 1 to 2\n"},
        {"button 1 33 on\n", "line 1: button '33' must be 1 to 32\n"},
        {"button 1 1 up\n", "line 1: button takes on or off last\n"},
        {"button 1 1\n", "line 1: button takes a pad, a button and on or off\n"},
        {"axis 1 z 5\n", "line 1: axis 'z' must be x or y\n"},
        {"axis 1 x 70000\n", "line 1: axis value '70000' must be 0 to 65535\n"},
    };
    for (const Case& c : cases) {
        const DevicesRun run = RunScript(c.script);
        EXPECT_EQ(run.code, kDevicesMalformed) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
    }
}

TEST(DevicesScript, OutputBeforeAMalformedLineStands) {
    const DevicesRun run = RunScript("button 1 2 on\n  # a comment\n\r\nbutton 1 2 off\nnope\nbutton 1 2 on\n");
    EXPECT_EQ(run.out, "key 13\n");
    EXPECT_EQ(run.err, "line 5: unknown command 'nope'\n");
}

// The built tool reads a file or standard input.
TEST(DevicesTool, TheProgramRunsAScriptFromAFileOrItsInput) {
    const QString exe = QStringLiteral(KAQ_DEVICES_EXE);
    QProcess fromFile;
    fromFile.start(exe, {FixtureDir() + "/pads.devices"});
    ASSERT_TRUE(fromFile.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(fromFile.exitCode(), 0);
    EXPECT_EQ(fromFile.readAllStandardOutput().toStdString(), ReadText(FixtureDir() + "/pads.expected"));

    QProcess fromInput;
    fromInput.start(exe, {});
    fromInput.write("lamps lv\nbutton 9 1 on\n");
    // Closes the program's standard input once the bytes written above have gone out.
    fromInput.closeWriteChannel();
    ASSERT_TRUE(fromInput.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(fromInput.exitCode(), kDevicesMalformed);
    EXPECT_TRUE(fromInput.readAllStandardOutput().startsWith("lights 432QI"));
    EXPECT_TRUE(fromInput.readAllStandardError().contains("line 2: pad '9' must be 1 to 2"));
}

}  // namespace
}  // namespace kaq::tools
