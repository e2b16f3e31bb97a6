// The strip's presence on the network without sockets: the ports of a strip, the announcement's
// datagrams and how the bytes a network remote sends are cut into requests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "board/remote_stream_reader.h"
#include "board/strip_announcement.h"

namespace kaq::board {
namespace {

// Both ports fall by two for each strip: local is 65537 - 2 * strip and remote is the one below
// it. Strip 128 gives 65537 - 256 = 65281 and 65280, so no two strips share a port. Strip 32767 is
// the last, with 3 and 2.
TEST(StripPorts, FollowTheStripNumberWithinThePortRange) {
    const struct {
        int strip;
        int local, remote;
    } cases[] = {{1, 65535, 65534},   {2, 65533, 65532}, {127, 65283, 65282}, {128, 65281, 65280},  // "A1"
                 {512, 64513, 64512}, {32767, 3, 2}};
    for (const auto& c : cases) {
        const auto ports = StripPortsFor(c.strip);
        ASSERT_TRUE(ports) << c.strip;
        EXPECT_EQ(ports->Local, c.local) << c.strip;
        EXPECT_EQ(ports->Remote, c.remote) << c.strip;
    }
    // Below strip 1 the formula would run past 65535, and from 32768 on the remote port would be 0
    // or less; such numbers give an empty result.
    for (int refused : {0, -1, -32767, 32768, 65536}) EXPECT_FALSE(StripPortsFor(refused)) << refused;
}

// Copies the bytes unchanged into std::string, which googletest compares and prints readably; no
// text decoding takes place.
std::vector<std::string> Texts(const std::vector<QByteArray>& datagrams) {
    std::vector<std::string> out;
    for (const QByteArray& d : datagrams) out.push_back(d.toStdString());
    return out;
}

TEST(StripAnnouncement, AddressFolderTagThenTheCallsWhileTheyAreAnnounced) {
    AnnouncementFacts facts{"192.168.1.20", "/home/ref/Documents/REZIRader/", {}};
    EXPECT_EQ(Texts(AnnouncementDatagrams(facts)),
              (std::vector<std::string>{"192.168.1.20", "++/home/ref/Documents/REZIRader/", "##DERIZ"}));
    // The three fixed datagrams must stay as they were; each call then follows as a datagram of
    // its own, in list order.
    facts.Calls = {"!!Cancel Med on 5", "!!Tech to Strip 5"};
    EXPECT_EQ(Texts(AnnouncementDatagrams(facts)),
              (std::vector<std::string>{"192.168.1.20", "++/home/ref/Documents/REZIRader/", "##DERIZ",
                                        "!!Cancel Med on 5", "!!Tech to Strip 5"}));
}

TEST(StripAnnouncement, TextsGoOutInTheWindowsCodePage) {
    const AnnouncementFacts facts{
        "10.0.0.2", QString::fromUtf8("/home/zoë/"), {QString::fromUtf8("!!Med to Strip Piste Été")}};
    const auto datagrams = AnnouncementDatagrams(facts);
    // One byte per letter: ë goes out as 0xEB, where UTF-8 would send 0xC3 0xAB. Index 3 below is
    // the first call, after address, folder and tag.
    EXPECT_EQ(datagrams[1], QByteArray("++/home/zo\xEB/"));
    EXPECT_EQ(datagrams[3], QByteArray("!!Med to Strip Piste \xC9t\xE9"));
}

using Request = RemoteStreamReader::Request;

// The flag, not an empty Text, tells the two kinds of request apart, since a command may have an
// empty text as well.
Request Everything() {
    return {true, {}};
}
Request Command(const char* text) {
    return {false, QByteArray(text)};
}

// Bytes with NULs among them.
template <std::size_t N>
QByteArray Raw(const char (&bytes)[N]) {
    // N counts the terminator of the literal, so N - 1 leaves it out. The length has to be given
    // because QByteArray(const char*) stops at the first NUL and would cut such bytes short.
    return QByteArray(bytes, N - 1);
}

std::vector<Request> Drain(RemoteStreamReader& reader) {
    std::vector<Request> out;
    while (reader.HasRequest()) out.push_back(reader.NextRequest());
    return out;
}

// Each delivery is fed as it came; "quiet" after the last one means the remote then went quiet.
TEST(RemoteStream, CutsAtEvery0xFFAndTakesTheTextAfterTheFirst0x01) {
    const struct {
        const char* what;
        std::vector<QByteArray> deliveries;
        bool quiet;
        std::vector<Request> requests;
    } cases[] = {
        {"a request for everything", {"\xFF"}, false, {Everything()}},
        {"0xFFs in a row ask once", {"\xFF\xFF", "\xFF"}, false, {Everything()}},
        {"a command between asks again", {"\xFF\x01Go\xFF\xFF"}, false, {Everything(), Command("Go"), Everything()}},
        {"a command ends at the next 0xFF", {"\x01Go\xFF"}, false, {Command("Go"), Everything()}},
        {"or when the remote goes quiet", {"\x01Go"}, true, {Command("Go")}},
        {"and not before", {"\x01Go"}, false, {}},
        {"commands travel together", {"\x01Go\x01Left+\x01"}, true, {Command("Go\x01Left+\x01")}},
        {"two messages in one delivery", {"\x01Go\x01Mute"}, true, {Command("Go\x01Mute")}},
        {"a text split over deliveries", {"\x01Le", "ft", "+"}, true, {Command("Left+")}},
        {"bytes before the 0x01 mean nothing", {Raw("abc\x00\x02\x01Go\xFF")}, false, {Command("Go"), Everything()}},
        {"after a cut the bytes wait for a 0x01",
         {"\xFFzz\x01Go\xFF"},
         false,
         {Everything(), Command("Go"), Everything()}},
        {"no 0x01, no command", {Raw("\x00\x02Go")}, true, {}},
        {"the single byte 0x01 is an empty text", {"\x01"}, true, {Command("")}},
        {"0xFF split from its text", {"\x01Go", "\xFF"}, false, {Command("Go"), Everything()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteStreamReader reader;
        // Take the delivery FF 01 Go FF FF: the first FF queues a request for everything, 01 opens
        // a text, the next FF closes "Go" and asks for everything again, and the last adds nothing
        // because such a request already ends the queue.
        for (const QByteArray& d : c.deliveries) reader.Feed(d);
        // TakeText closes a text still being collected and queues it; if no 0x01 has opened one,
        // it queues nothing.
        if (c.quiet) reader.TakeText();
        EXPECT_EQ(Drain(reader), c.requests);
    }
}

TEST(RemoteStream, AQuietRemoteStartsAfreshAtItsNext0x01) {
    RemoteStreamReader reader;
    reader.Feed(QByteArray("\x01Go"));
    reader.TakeText();
    reader.Feed(QByteArray("Mute"));  // no 0x01: the rest of an old message, or noise
    reader.TakeText();
    reader.Feed(QByteArray("\x01Reset"));
    reader.TakeText();
    EXPECT_EQ(Drain(reader), (std::vector<Request>{Command("Go"), Command("Reset")}));
    EXPECT_FALSE(reader.CollectingText());
}

TEST(RemoteStream, RequestsTakenBetweenDeliveriesComeInTheOrderSent) {
    RemoteStreamReader reader;
    std::vector<Request> taken;
    // The literals are split because a hex escape swallows the hex digits after it: \x01A would be
    // one byte, 0x1A. After this delivery the queue holds everything, A, everything, and B is
    // still being collected.
    reader.Feed(QByteArray("\xFF\x01" "A\xFF\x01" "B"));
    taken.push_back(reader.NextRequest());
    // The first FF closes B, begun in the delivery before. With one request already taken, the
    // queue is now A, everything, B, everything, C, everything.
    reader.Feed(QByteArray("\xFF\x01" "C\xFF"));
    taken.push_back(reader.NextRequest());
    taken.push_back(reader.NextRequest());
    reader.Feed(QByteArray("\xFF"));  // the last one queued already asks for everything
    for (const Request& r : Drain(reader)) taken.push_back(r);
    reader.Feed(QByteArray("\xFF"));  // all were taken: this one asks again
    for (const Request& r : Drain(reader)) taken.push_back(r);
    EXPECT_EQ(taken, (std::vector<Request>{Everything(), Command("A"), Everything(), Command("B"), Everything(),
                                           Command("C"), Everything(), Everything()}));
}

TEST(RemoteStream, ATextKeepsOnlyItsNewest64KiB) {
    const qsizetype limit = RemoteStreamReader::kMaxUnread;
    // The text is 1002 bytes over the limit, so its oldest 1002 bytes must go while the "Go" at
    // the end stays.
    QByteArray flood(limit + 1000, 'a');
    flood.append("Go");
    for (const bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces ? "in pieces" : "at once");
        RemoteStreamReader reader;
        reader.Feed(QByteArray("\x01"));
        if (inPieces) {
            for (qsizetype at = 0; at < flood.size(); at += 4096) reader.Feed(flood.mid(at, 4096));
        } else {
            reader.Feed(flood);
        }
        reader.Feed(QByteArray("\xFF"));
        const auto requests = Drain(reader);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].Text.size(), limit);
        EXPECT_TRUE(requests[0].Text.endsWith("aaGo"));
        EXPECT_TRUE(requests[1].Everything);
    }
}

}  // namespace
}  // namespace kaq::board
