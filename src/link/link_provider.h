#pragma once
#include <memory>

#include "core/tournament_link.h"
#include "link/cyrano_link.h"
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
    QString State() override;
    void ApplyMode() override;
    void SendInfo(char kind) override;
    void Resend(const std::string& text) override;
    AssignedMatch Match() override;
    void SetStopwatch(const QString& text) override;

    bool TakeUpMatch(int index) override;
    QString PutMatchOnStrip(int index) override;
    void SyncToMatch(int index) override;
    void SendNext() override;
    void StepBack() override;
    void AwaitAssignment(bool forgetPair) override;
    void EndAssignment() override;
    QString AssignmentText() override;
    QString TournamentId() override;
    QString EventId() override;
    QString PoolId() override;

    bool FencingTimeConnected() override;
    void ForgetCompletedAssignment() override;

    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;

    void WriteEndLog() override;
    void Close() override;

private:
    CyranoSocket& socket_;
    FencingTimeSocket& fencingTime_;
    CyranoLink link_;
};

// Binds the link's socket and installs the link for the program's run.
void InstallLinkProvider();
// The installed link's controller (the traffic monitor, tools); null before the install.
CyranoLink* InstalledLink();

}  // namespace kaq::link
