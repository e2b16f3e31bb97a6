/*
 * Drives FtClient through one request at a time with a socket that just writes a log and a clock
 * moved by hand. The tests play the network's part themselves by calling Connected, Data and
 * Closed on the client, then look at the log, the collected replies and the toast. No event loop
 * runs, so time passes for the client when a test calls Advance.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "core/message_box.h"
#include "link/ft_client.h"
#include "support/fake_ms_clock.h"

namespace kaq::link {
namespace {

// Connect opens nothing and leaves connected as it is; a test reports the outcome by calling the
// client's Connected, or lets the time run out.
class FakeFtSocket final : public FencingTimeSocket {
public:
    bool Connected() const override { return connected; }
    bool Connecting() const override { return false; }
    void Connect(const QString& host, quint16 port) override { log << QStringLiteral("connect %1:%2").arg(host).arg(port); }
    void Close() override {
        connected = false;
        log << "close";
    }
    void Send(const QByteArray& bytes) override { log << "send " + QString::fromLatin1(bytes); }
    bool connected = false;
    QStringList log;
};

// The members are public because the lambdas in the error test reach Advance through a plain
// FtClientTest reference, which protected access would not allow.
class FtClientTest : public ::testing::Test {
public:
    void SetUp() override {
        client.SetReplyHandler([this](const QByteArray& reply) { replies.push_back(reply); });
        // Makes the toast window with an empty text, so that Toast() has a label to read even when
        // the client shows nothing.
        ShowToast(QString(), false, 0, QString());
    }
    void TearDown() override { DestroyToast(); }
    static QString Toast() { return ToastWindow()->findChild<QLabel*>("lblMessage")->text(); }
    // Moving the clock fires nothing by itself; ServeDue then runs the timers that have come due.
    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        SoftTimer::ServeDue();
    }

    test::FakeMsClock clock{1000};
    FakeFtSocket socket;
    FtClient client{socket};
    std::vector<QByteArray> replies;
};

TEST_F(FtClientTest, AFreshConnectionCarriesTheRequestAndItsReplyInPieces) {
    client.RequestOnFreshConnection("GET /kaq/debout/12/ HTTP/1.0\r\n", "127.0.0.1");
    EXPECT_EQ(socket.log, (QStringList{"close", "connect 127.0.0.1:50712"}));
    client.Connected();
    EXPECT_EQ(socket.log.last(), "send GET /kaq/debout/12/ HTTP/1.0\r\n");
    // MessageEnd is cut into "Mess", "ageE" and "nd", so no single piece holds the end word. The
    // client has to look for it in the joined text.
    for (const QByteArray& piece : {QByteArray("HTTP/1.1 200 OK\r\n\r\nTeam\r\nMess"), QByteArray("ageE"),
                                    QByteArray("nd\r\n")})
        client.Data(piece);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], QByteArray("HTTP/1.1 200 OK\r\n\r\nTeam\r\nMessageEnd\r\n"));
    EXPECT_EQ(socket.log.last(), "close");
    EXPECT_FALSE(client.Waiting());
    // A close after the reply says nothing.
    client.Closed();
    EXPECT_EQ(Toast(), "");
}

TEST_F(FtClientTest, NoConnectionWithinThreeSecondsSendsNothingAndSaysSo) {
    client.RequestOnFreshConnection("GET", "10.9.9.9");
    Advance(2999);
    EXPECT_TRUE(client.Connecting());
    Advance(1);
    EXPECT_FALSE(client.Connecting());
    EXPECT_EQ(Toast(), kNoConnectionText.arg("10.9.9.9"));
    client.Connected();  // too late
    EXPECT_FALSE(socket.log.join(' ').contains("send"));
}

TEST_F(FtClientTest, ErrorsCloseAndSilenceEndTheRequestWithTheToast) {
    const struct {
        const char* name;
        std::function<void(FtClient&, FtClientTest&)> act;
    } cases[] = {
        {"error split", [](FtClient& c, FtClientTest&) { c.Data("HTTP/1.1 404 Bad"), c.Data(" Request\r\n"); }},
        {"close first", [](FtClient& c, FtClientTest&) { c.Data("Pool\r\n"), c.Closed(); }},
        {"silence", [](FtClient& c, FtClientTest& t) { c.Data("Pool\r\n"), t.Advance(kReplySilenceMs); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the text left by one case cannot pass for the toast of
        // the next.
        ShowToast(QString(), false, 0, QString());
        client.Send("GET");
        c.act(client, *this);
        EXPECT_EQ(Toast(), kNotFoundText) << c.name;
        EXPECT_FALSE(client.Waiting()) << c.name;
        // Whatever comes later belongs to no request.
        client.Data("MessageEnd");
        EXPECT_TRUE(replies.empty()) << c.name;
    }
}

// The two gaps together are longer than kReplySilenceMs, but each is 1 ms short of it. The request
// lives on because arriving data starts the silence count again.
TEST_F(FtClientTest, ASlowReplyIsNotSilence) {
    client.Send("GET");
    Advance(kReplySilenceMs - 1);
    client.Data("Pool\r\n");
    Advance(kReplySilenceMs - 1);
    EXPECT_TRUE(client.Waiting());
    client.Data("MessageEnd");
    EXPECT_EQ(replies.size(), 1u);
}

}  // namespace
}  // namespace kaq::link
