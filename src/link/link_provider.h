#pragma once
#include <memory>

#include "core/tournament_link.h"
#include "link/cyrano_link.h"
#include "link/ft_client.h"
#include "link/qt_sockets.h"

// The tournament link as the rest of the program asks for it (core/tournament_link.h), over the
// link controller and the machine's sockets.
namespace kaq::link {

class LinkProvider : public TournamentLink {
public:
    LinkProvider(CyranoSocket& socket, FencingTimeSocket& fencingTime);

    CyranoLink& Controller() { return link_; }

    bool On() override;
    bool ProtocolOn() override;
    LinkState State() override;
    void ApplyMode() override;
    void Begin() override;
    void SendInfo(char kind) override;
    void BoutChanged(ChangeSender by, LinkReport report) override;
    AssignedMatch Match() override;

    bool TakeUpMatch(int index) override;
    QString PutMatchOnStrip(int index) override;
    void SyncToMatch(int index) override;
    void ReportPartnerResult(int bout, const PartnerResultMarks& marks) override;
    void SendNext() override;
    void StepBack() override;
    void AwaitAssignment(bool forgetPair) override;
    void EndAssignment() override;
    QString AssignmentText() override;
    QString TournamentId() override;
    QString EventId() override;
    QString MatchId() override;
    QString FencingTimeDEBout() override;

    bool ImportPoolFile(const QString& path) override;
    void ShowTrafficMonitor() override;
    void ShowKeyPad() override;
    bool KeyPadVisible() override;
    bool KeyPadButtonEnabled() override;
    void DismissKeyPad() override;
    bool FencingTimeConnected() override;
    void ForgetCompletedAssignment() override;

    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    void TablesRestored() override;
    QString StatusFault(const StatusFileContent& status) override;

    void WriteEndLog() override;
    void Close() override;

    // The FencingTime requests and their replies.
    FtClient& FencingTime() { return ftClient_; }

private:
    // The link's view of the FencingTime socket: what it sends awaits its reply.
    class RequestingSocket final : public FencingTimeSocket {
    public:
        RequestingSocket(FencingTimeSocket& socket, FtClient& client) : socket_(socket), client_(client) {}
        bool Connected() const override { return socket_.Connected(); }
        bool Connecting() const override { return socket_.Connecting(); }
        void Connect(const QString& host, quint16 port) override { socket_.Connect(host, port); }
        void Close() override { socket_.Close(); }
        void Send(const QByteArray& bytes) override { client_.Send(bytes); }

    private:
        FencingTimeSocket& socket_;
        FtClient& client_;
    };

    void TakeFencingTimeReply(const QByteArray& reply);

    CyranoSocket& socket_;
    FencingTimeSocket& fencingTime_;
    FtClient ftClient_;
    RequestingSocket requesting_;
    CyranoLink link_;
};

// Binds the link's socket and installs the link for the program's run.
void InstallLinkProvider();
// The installed link's controller (the traffic monitor, tools); null before the install.
CyranoLink* InstalledLink();

}  // namespace kaq::link
