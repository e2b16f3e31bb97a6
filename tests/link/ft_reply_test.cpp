/*
 * Checks the three steps of getting a bout by HTTP: the exact bytes of the requests, the gathering
 * of a reply from pieces as they arrive, and the reading of a whole reply into pool, DE and team
 * blocks. ReplyCollector keeps state between calls, so Begin must come before Take for each
 * request. ParseReply is given complete text at once and either yields blocks with notices or
 * yields nothing and a reason. The fixture replies are read from the folder that KAQ_FIXTURES
 * names.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "link/ft_reply.h"

namespace kaq::link {
namespace {

// A file that does not open marks the test failed but does not stop it: the caller then goes on
// with empty bytes. ASSERT_TRUE cannot be used here, since it returns without a value.
QByteArray FixtureBytes(const char* name) {
    QFile f(qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST(FtRequests, AreTheTwoRequestsByteForByte) {
    EXPECT_EQ(EventRequest("EV9", "PH1", "4", "127.0.0.1"),
              QByteArray("GET /kaq/event/EV9/round/PH1/pool/4/ HTTP/1.0\r\nHost: 127.0.0.1:50712\r\n\r\n"));
    // The bout number is text, so its leading zeros must reach the path: 007, not 7.
    EXPECT_EQ(DEBoutRequest("007", "10.0.0.9"),
              QByteArray("GET /kaq/debout/007/ HTTP/1.0\r\nHost: 10.0.0.9:50712\r\n\r\n"));
    // The copy puts one quote before and one after the text, then a CRLF. Quotes and line ends
    // inside stay as they are, with no doubling or escaping.
    EXPECT_EQ(ScratchFileBytes("a\r\nb\"c\r\n"), QByteArray("\"a\r\nb\"c\r\n\"\r\n"));
}

TEST(ReplyCollector, KnowsWhenAReplyIsCompleteRefusedOrStillComing) {
    const struct {
        const char* name;
        std::vector<QByteArray> pieces;
        // One state for each piece: the loop reads states at the index of the piece without
        // checking, so both lists must have the same length.
        std::vector<ReplyState> states;
    } cases[] = {
        {"one piece", {"Pool\r\nMessageEnd\r\n"}, {ReplyState::Complete}},
        {"split end word", {"Pool\r\nMess", "age", "End\r\n"},
         {ReplyState::Waiting, ReplyState::Waiting, ReplyState::Complete}},
        {"split error", {"HTTP/1.1 40", "0 Bad Request\r\n"}, {ReplyState::Waiting, ReplyState::Refused}},
        {"not found", {"HTTP/1.1 404 Bad Request\r\n\r\n"}, {ReplyState::Refused}},
        {"error and end together", {"HTTP/1.1 400 Bad Request\r\nMessageEnd"}, {ReplyState::Complete}},
        {"once refused, over", {"HTTP/1.1 400 Bad Request", "HTTP/1.1 404 Bad Request", "MessageEnd"},
         {ReplyState::Refused, ReplyState::Idle, ReplyState::Idle}},
        {"once complete, over", {"MessageEnd", "MessageEnd"}, {ReplyState::Complete, ReplyState::Idle}},
    };
    // The split cases show that the search runs over all the text gathered so far: "HTTP/1.1 40"
    // alone waits, and "0 Bad Request" completes the error line. When an error and MessageEnd are
    // both there, the end word wins. After Complete or Refused the request is over, and further
    // pieces give Idle.
    for (const auto& c : cases) {
        ReplyCollector collector;
        collector.Begin();
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(collector.Take(c.pieces[i]), c.states[i]) << c.name << " piece " << i;
    }
}

TEST(ReplyCollector, EachRequestStartsEmptyAndTheBufferIsBounded) {
    ReplyCollector collector;
    EXPECT_EQ(collector.Take("MessageEnd"), ReplyState::Idle);  // nothing asked
    collector.Begin();
    EXPECT_EQ(collector.Take("half a reply"), ReplyState::Waiting);
    // A second Begin, with the first reply unfinished, must drop "half a reply"; otherwise it
    // would stand in front of the next one.
    collector.Begin();
    EXPECT_EQ(collector.Take("Pool MessageEnd"), ReplyState::Complete);
    EXPECT_EQ(collector.Reply(), QByteArray("Pool MessageEnd"));

    collector.Begin();
    // A chunk is 65,536 bytes. Sixteen make 1,048,576 bytes and still wait; the seventeenth brings
    // 1,114,112 and is too much, hence the 17 below.
    const QByteArray chunk(64 * 1024, 'x');
    ReplyState state = ReplyState::Waiting;
    // Also ends the loop at 100 pieces, so that a collector without a limit fails the test instead
    // of running on.
    int pieces = 0;
    while (state == ReplyState::Waiting && pieces < 100) state = collector.Take(chunk), ++pieces;
    EXPECT_EQ(state, ReplyState::TooLong);
    EXPECT_EQ(pieces, 17);
    EXPECT_TRUE(collector.Reply().isEmpty());

    collector.Begin();
    // The answer tells whether a request was still open: true the first time, false once it has
    // been given up.
    EXPECT_TRUE(collector.Abandon());
    EXPECT_FALSE(collector.Abandon());
}

TEST(ReplyGrammar, ReadsAPoolBlockAfterTheHeaderLines) {
    QString why;
    const auto reply = ParseReply(FixtureBytes("reply_pool.txt"), &why);
    ASSERT_TRUE(reply) << why.toStdString();
    // Must stop the test on failure, because Blocks[0] is read next without a check.
    ASSERT_EQ(reply->Blocks.size(), 1u);
    const FtPoolBlock& p = reply->Blocks[0].Pool;
    EXPECT_EQ(reply->Blocks[0].Kind, BlockKind::Pool);
    EXPECT_EQ(p.FencerCount, 3);
    EXPECT_FALSE(p.Complete);
    EXPECT_EQ(p.Strip, "b2");
    EXPECT_EQ(p.Weapon, "Sabre");
    EXPECT_EQ(p.RefereeName, "JONES Tom");
    ASSERT_EQ(p.Competitors.size(), 3u);
    EXPECT_EQ(p.Competitors[2].LastName, "O\"NEIL");  // a quote is only a character
    EXPECT_EQ(p.Competitors[2].CountryCode, "IRL");
    ASSERT_EQ(p.Bouts.size(), 3u);
    EXPECT_EQ(p.Bouts[1].Right, 3);
    EXPECT_EQ(p.Bouts[1].Left, 1);
    // A missing score stays apart from a score of 0, which is why the field is optional.
    EXPECT_FALSE(p.Bouts[1].RightScore.has_value());
    EXPECT_EQ(p.Bouts[0].RightScore, 5);
    EXPECT_TRUE(p.Bouts[0].RightWon);
    EXPECT_TRUE(reply->Notices.isEmpty());
}

TEST(ReplyGrammar, ReadsAPoolThenADEBlock) {
    const auto reply = ParseReply(FixtureBytes("reply_pool_de.txt"));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->Blocks.size(), 2u);
    const FtDEBlock& de = reply->Blocks[1].DE;
    // Kind says which part of a block is filled: Pool in the first here, DE in the second. Blocks
    // keep the order of the reply.
    EXPECT_EQ(reply->Blocks[1].Kind, BlockKind::DE);
    EXPECT_EQ(de.Format, "2y");
    EXPECT_EQ(de.Bout, "T16-3");
    EXPECT_EQ(de.Right.LastName, "BROWN");
    EXPECT_EQ(de.Left.Id, "F6");
    EXPECT_EQ(de.RightScore, 7);
    EXPECT_EQ(de.LeftScore, 5);
    EXPECT_EQ(de.Priority, "L");
    EXPECT_EQ(de.PClockFirst, 1000);
    EXPECT_EQ(de.PClockSecond, 2000);
}

TEST(ReplyGrammar, AReplyCutInsideABlockIsRefusedWhole) {
    const QByteArray whole = FixtureBytes("reply_pool_de.txt");
    const qsizetype blockStart = whole.indexOf("Pool\r\n");
    // Steps back six bytes, over the "2000\r\n" in front of MessageEnd, to where the block's last
    // value starts. The loop stays below this point.
    const qsizetype deEnd = whole.indexOf("MessageEnd") - QByteArray("2000\r\n").size();
    int cuts = 0;
    // Cuts after each line end in turn. When no LF is left, indexOf gives -1, so at becomes 0 and
    // the loop ends.
    for (qsizetype at = whole.indexOf('\n', blockStart) + 1; at > 0 && at < deEnd; at = whole.indexOf('\n', at) + 1) {
        // Cutting right after the pool block leaves a whole pool and no DE.
        if (whole.mid(at).startsWith("InProgress") || whole.mid(at).startsWith("DE\r\n")) continue;
        EXPECT_FALSE(ParseReply(whole.left(at))) << "cut at " << at;
        ++cuts;
    }
    // Guards against a loop that found nothing to cut and so checked nothing.
    EXPECT_GT(cuts, 100);
}

TEST(ReplyGrammar, BlocksAndTheirLimits) {
    // The reply's first line is its status line; a header there would follow the quote of the copy.
    const auto lines = [](QStringList l) {
        return "HTTP/1.1 200 OK\r\n" + l.join("\r\n").toLatin1() + "\r\nMessageEnd\r\n";
    };
    const QStringList poolHead{"Pool", "Assignment", "1", "False", "", "Foil", "E", "P", "", "", "", "", "Competitors"};
    // A competitor takes twelve lines, empty ones included. Dropping an empty string would shift
    // every line that follows.
    const QStringList one{"1", "F1", "", "A", "B", "", "", "", "", "", "", ""};
    struct Case {
        const char* name;
        QByteArray text;
        bool ok;
        std::size_t blocks;
    };
    // A reply without a known header is still read, with no blocks; only a block that starts and
    // then breaks its form is refused. A completion line of True closes the block and the reading,
    // so the Team after it is not counted.
    const Case cases[] = {
        {"pool of one has no bouts", lines(poolHead + one + QStringList{"Bouts"}), true, 1},
        {"lower-case header is skipped", lines({"pool", "Assignment", "1"}), true, 0},
        {"team header after blank line", lines({"", "Team"}), true, 1},
        {"header on the first line is not one", "Team\r\nMessageEnd", true, 0},
        {"wrong key", lines(poolHead + one + QStringList{"Bout"}), false, 0},
        {"count not a number", lines({"Pool", "Assignment", "three"}), false, 0},
        {"count too large", lines({"Pool", "Assignment", "17", "False"}), false, 0},
        {"complete pool ends the reading", lines({"Pool", "Assignment", "4", "True", "Team"}), true, 1},
        {"complete DE ends the reading", lines({"DE", "Assignment", "3", "1", "", "True", "Team"}), true, 1},
        {"error reply before the reply", "HTTP/1.1 400 Bad Request\r\n\r\n" + lines({"Team"}), true, 1},
    };
    for (const Case& c : cases) {
        const auto reply = ParseReply(c.text);
        EXPECT_EQ(reply.has_value(), c.ok) << c.name;
        if (reply) {
            EXPECT_EQ(reply->Blocks.size(), c.blocks) << c.name;
        }
    }
}

TEST(ReplyGrammar, ARefusedReplySaysWhy) {
    const QByteArray accents(50, '\xE9');  // "é" in the reply's code page
    const struct {
        const char* name;
        QByteArray text;
        QString why;
    } cases[] = {
        {"last line carries the closing quote", "H\r\nPool\r\nX", "\"X\"\" stands where \"Assignment\" belongs"},
        {"an LF alone stays in its line", "H\r\nPool\r\nAssignment\nX\r\n",
         "\"Assignment\nX\" stands where \"Assignment\" belongs"},
        {"cut after the completion line", "H\r\nPool\r\nAssignment\r\n3\r\n", "the reply ends before the strip"},
        {"count not a number", "H\r\nDE\r\nAssignment\r\n3\r\n1\r\n\r\nFalse\r\n", "the reply ends before the weapon"},
        {"count with blanks and letters", "H\r\nPool\r\nAssignment\r\n 4x \r\n", "the number of competitors \" 4x \" is not a whole number"},
        {"a long key is cut to 40 characters", "H\r\nPool\r\n" + accents + "\r\n",
         "\"" + QString(40, QChar(0xE9)) + "\" stands where \"Assignment\" belongs"},
    };
    // The text is read with the copy's closing quote. After a final CRLF that quote is a line of
    // its own and passes for one more value: after the count 3 it takes the completion's place, so
    // the strip is the first value missing. Only CRLF parts lines; a lone LF stays inside its
    // line.
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(ParseReply(c.text, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST(ReplyGrammar, RecordsOutsideTheirTablesAreLeftOutWithAMessage) {
    QStringList l{"Pool", "Assignment", "3", "False", "", "Foil", "E", "P", "", "", "", "", "Competitors"};
    // Number 0 is outside 1 to 3, so this record is dropped while its twelve lines are still
    // consumed; competitors 1 and 3 remain.
    for (int n : {1, 0, 3}) l << QStringList{QString::number(n), "F", "", "N", "G", "", "", "", "", "", "", ""};
    l << "Bouts";
    // A pool of three has bouts 1 to 3: a fourth is no bout of it.
    l << QStringList{"4", "", "1v3", "", "", "", ""} << QStringList{"2", "", "1v9", "", "", "", ""}
      << QStringList{"3", "", "3v1", "x", "2", "", ""};
    const auto reply = ParseReply("HTTP/1.1 200 OK\r\n" + l.join("\r\n").toLatin1() + "\r\nMessageEnd");
    ASSERT_TRUE(reply);
    const FtPoolBlock& p = reply->Blocks[0].Pool;
    EXPECT_EQ(p.Competitors.size(), 2u);
    // Bouts is indexed by position, not by bout number: the one left, at index 0, is bout 3. Its
    // right score "x" is no number and stays empty, but the bout is kept.
    ASSERT_EQ(p.Bouts.size(), 1u);
    EXPECT_FALSE(p.Bouts[0].RightScore.has_value());
    EXPECT_EQ(p.Bouts[0].LeftScore, 2);
    // Competitor 0, bout 4, the bout against fencer 9 and the score "x" give one notice each.
    EXPECT_EQ(reply->Notices.size(), 4);
    EXPECT_TRUE(reply->Notices.contains("Bout number 4 is outside 1 to 3; the bout is left out."))
        << reply->Notices.join('\n').toStdString();
}

}  // namespace
}  // namespace kaq::link
