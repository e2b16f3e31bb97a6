/*
 * Lets the link tests drive a whole CyranoLink without a network. SetUp builds a LinkProvider on
 * two fake sockets, then installs it and a recording import through scoped providers. Incoming
 * messages enter by Receive as encoded bytes, and what the link sends is kept in socket.sent and
 * parsed back on request, so both directions pass through the program's own message format. Time
 * moves by Advance, which also serves the timers.
 */
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/provider.h"
#include "core/soft_timer.h"
#include "core/status_store.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "link/assignment_import.h"
#include "link/cyrano_message.h"
#include "link/link_provider.h"
#include "platform/cp1252.h"
#include "pool/pool_mode_sheet.h"
#include "pool/pool_progress.h"
#include "settings/config_screen.h"
#include "support/fake_ms_clock.h"

namespace kaq::link::test {

// The link's UDP socket: what was sent, where, and whether it is bound.
class FakeCyranoSocket final : public CyranoSocket {
public:
    struct Sent {
        QByteArray Datagram;
        QString Host;
        quint16 Port;
    };
    std::vector<Sent> sent;
    bool open = true;
    // Set to false, it makes the next Open fail and leaves the socket closed, as when the port is
    // taken.
    bool bindWorks = true;
    int opens = 0;

    bool Open() override {
        ++opens;
        open = bindWorks;
        return open;
    }
    bool IsOpen() const override { return open; }
    void Close() override { open = false; }
    // Records and reports success whatever `open` says, so a test sees a send attempted on a
    // closed socket too.
    bool Send(const QByteArray& datagram, const QString& host, quint16 port) override {
        sent.push_back({datagram, host, port});
        return true;
    }
    // Datagrams come and not read yet (the strip's loop held up): ReadWaiting hands them to `hand`.
    std::vector<CyranoRecord> waiting;
    // Must be set before ReadWaiting finds a message, since calling an empty std::function throws;
    // LinkTest::SetUp points it at Receive.
    std::function<void(const CyranoRecord&)> hand;
    void ReadWaiting() override {
        // The queue is emptied before the first message is handed on, so a handler that reads the
        // socket again gets none of them twice and may queue more without upsetting this loop.
        for (const CyranoRecord& m : std::exchange(waiting, {})) hand(m);
    }
};

// A FencingTime host that never answers: every attempt fails.
class FakeFencingTime final : public FencingTimeSocket {
public:
    bool connected = false;
    QStringList attempts;
    QByteArray sent;
    bool Connected() const override { return connected; }
    bool Connecting() const override { return false; }
    // Only notes the host: `connected` stays false, so the attempt remains open until the link
    // settles it or its time runs out.
    void Connect(const QString& host, quint16) override { attempts << host; }
    void Close() override {}
    void Send(const QByteArray& bytes) override { sent += bytes; }
};

// The import as the test sees it: each call recorded; it takes in `fencers` fencers.
class RecordingImport final : public AssignmentImport {
public:
    std::vector<ImportRequest> calls;
    int fencers = 2;
    void CyranoToKAQ(const ImportRequest& request) override {
        calls.push_back(request);
        // The link reads the competition after an import, so the count is set here as if fencers
        // had been taken in.
        Competition().FencerCount = fencers;
    }
};

// The pool's, the DE's and the team's own sheets, registered while it lives: the results recorded in
// the tables are theirs to tell.
class RecordingSheets {
public:
    RecordingSheets() {
        competition::RegisterModeSheet(CompetitionMode::Pool, &pool_);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, &de_);
        competition::RegisterTeamSheet(&team_);
    }
    // The registry holds plain pointers to the members, so they are withdrawn here, before the
    // members are destroyed.
    ~RecordingSheets() {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        competition::RegisterTeamSheet(nullptr);
    }
    // A copy's destructor would unregister the sheets while the first object still lives.
    RecordingSheets(const RecordingSheets&) = delete;
    RecordingSheets& operator=(const RecordingSheets&) = delete;

private:
    pool::PoolModeSheet pool_;
    elimination::DeModeSheet de_;
    elimination::TeamModeSheet team_;
};

inline const QString kServer = QStringLiteral("127.0.0.1");

class LinkTest : public ::testing::Test {
public:
    kaq::test::FakeMsClock clock{100000};
    FakeCyranoSocket socket;
    FakeFencingTime fencingTime;
    RecordingImport import;
    // Holds references to the sockets above, so it must go before them; TearDown resets it
    // explicitly.
    std::unique_ptr<LinkProvider> provider;
    std::unique_ptr<ScopedProvider<TournamentLink>> installed;
    std::unique_ptr<ScopedProvider<AssignmentImport>> importInstalled;

    CyranoLink& link() { return provider->Controller(); }
    LinkData& d() { return provider->Controller().Data(); }
    settings::ConfigScreen& screen() { return settings::TheConfigScreen(); }

    void SetUp() override {
        pool::ResetAll();
        provider = std::make_unique<LinkProvider>(socket, fencingTime);
        installed = std::make_unique<ScopedProvider<TournamentLink>>(provider.get());
        importInstalled = std::make_unique<ScopedProvider<AssignmentImport>>(&import);
        // A fixed date and time makes names built from them predictable, such as the end log's
        // 2026-03-07_10-30.
        link().SetWallClock([] { return QDateTime(QDate(2026, 3, 7), QTime(10, 30)); });
        link().Reset();
        socket.hand = [this](const CyranoRecord& m) { Receive(m); };
    }
    void TearDown() override {
        // Reverse order of SetUp: the installed pointers are withdrawn before the provider they
        // point to is destroyed.
        importInstalled.reset();
        installed.reset();
        provider.reset();
        pool::ResetAll();
    }

    void Cyrano() { screen().ClickModeBox(settings::ConfigScreen::ModeBox::Cyrano, true); }
    void FencingTimeMode() { screen().ClickModeBox(settings::ConfigScreen::ModeBox::FencingTime, true); }

    // The clock jumps the whole way before timers are served, so a test that cares about a moment
    // in between must stop there with a call of its own. Advance(0) serves what is already due.
    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        SoftTimer::ServeDue();
    }

    void Receive(const QByteArray& datagram, const QString& from = kServer) {
        link().OnDatagram(datagram, from);
        // Settles the FencingTime attempt at once; otherwise the datagram could stay queued behind
        // it. Tests of that queue call OnDatagram directly.
        link().FencingTimeSettled();
    }
    void Receive(CyranoRecord r, const QString& from = kServer) {
        // Works on the by-value copy, so the caller's record keeps its own protocol field.
        Field(r, H::Protocol) = QStringLiteral("EFP1");
        Receive(platform::ToCp1252(SerializeCyranoMessage(r, 'F')), from);
    }

    // The messages sent since `from`, each read back.
    std::vector<CyranoRecord> SentRecords(std::size_t from = 0) const {
        std::vector<CyranoRecord> out;
        for (std::size_t i = from; i < socket.sent.size(); ++i) {
            const Accepted a = AcceptDatagram(socket.sent[i].Datagram);
            // An unreadable datagram becomes an empty record rather than being skipped, so result
            // i still matches socket.sent[from + i].
            out.push_back(a.Record.value_or(CyranoRecord{}));
        }
        return out;
    }
    QStringList SentCommands(std::size_t from = 0) const {
        QStringList out;
        for (const CyranoRecord& r : SentRecords(from)) out << Field(r, H::Command);
        return out;
    }
};

// A header with the given fields; the rest empty.
inline CyranoRecord Msg(const QString& command, std::initializer_list<std::pair<H, QString>> fields = {}) {
    CyranoRecord r;
    Field(r, H::Protocol) = QStringLiteral("EFP1");
    Field(r, H::Command) = command;
    // Applied last, so a field given here replaces the protocol or command set above.
    for (const auto& [h, v] : fields) Field(r, h) = v;
    return r;
}

}  // namespace kaq::link::test
