/*
 * Takes a request through two stages, each with its own timer: connect_ runs while a connection is
 * awaited, silence_ while a reply is. A running connect_ is also the mark that a request is
 * pending, so connection events that come without it are ignored. Incoming pieces go to the
 * collector, whose state decides between waiting on, handing over the reply and showing a toast.
 */
#include "link/ft_client.h"

#include "core/message_box.h"

namespace kaq::link {
namespace {

void NotFound() {
    ShowToast(kNotFoundText, true, 0, kNotFoundCaption);
}

}  // namespace

FtClient::FtClient(FencingTimeSocket& socket) : socket_(socket) {
    connect(&connect_, &SoftTimer::timeout, this, &FtClient::GiveUpConnecting);
    connect(&silence_, &SoftTimer::timeout, this, [this] {
        if (!collector_.Abandon()) return;
        socket_.Close();
        NotFound();
    });
}

void FtClient::RequestOnFreshConnection(const QByteArray& request, const QString& host) {
    // The old reply is dropped before the socket closes, so that a Closed event following from it
    // finds nothing to report.
    collector_.Abandon();
    silence_.stop();
    pending_ = request;
    host_ = host;
    socket_.Close();
    // Started before Connect, since Connected ignores an event that finds this timer stopped.
    connect_.start(kFtConnectMs);
    socket_.Connect(host, 50712);
}

void FtClient::Send(const QByteArray& request) {
    collector_.Begin();
    silence_.start(kReplySilenceMs);
    socket_.Send(request);
}

void FtClient::Connected() {
    if (!connect_.isActive()) return;
    connect_.stop();
    const QByteArray request = pending_;
    pending_.clear();
    Send(request);
}

void FtClient::ConnectFailed() {
    if (connect_.isActive()) GiveUpConnecting();
}

void FtClient::GiveUpConnecting() {
    connect_.stop();
    pending_.clear();
    socket_.Close();
    ShowToast(kNoConnectionText.arg(host_), true, 0, kLinkCaption);
}

void FtClient::Data(const QByteArray& piece) {
    const ReplyState state = collector_.Take(piece);
    if (state == ReplyState::Waiting) {
        // Each piece restarts the time, so the limit is on the gap between pieces and not on the
        // whole reply.
        silence_.start(kReplySilenceMs);
        return;
    }
    if (state == ReplyState::Idle) return;
    silence_.stop();
    // Closed before the handler runs, so a new request made from the handler keeps its connection.
    socket_.Close();
    if (state == ReplyState::Refused) {
        NotFound();
    } else if (state == ReplyState::TooLong) {
        ShowToast(QStringLiteral("The FencingTime reply grew past 1 MiB without its end; it was dropped."), true, 0,
                  kLinkCaption);
    } else if (onReply_) {
        onReply_(collector_.Reply());
    }
}

void FtClient::Closed() {
    silence_.stop();
    if (collector_.Abandon()) NotFound();
}

}  // namespace kaq::link
