#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "core/soft_timer.h"
#include "link/ft_reply.h"
#include "link/link_ports.h"

// One FencingTime request at a time over the link's TCP socket: a fresh connection when the key
// pad asks (at most 3 s, never a nested wait), the reply gathered piece by piece until
// "MessageEnd", then the connection closed and the reply handed on. An error reply, a close or
// 10 s of silence before "MessageEnd", or a reply past 1 MiB ends the request with a toast.
namespace kaq::link {

inline constexpr std::int64_t kFtConnectMs = 3000;
inline const QString kNoConnectionText = QStringLiteral("FencingTime did not answer at %1. Nothing was sent.");
inline const QString kLinkCaption = QStringLiteral("FencingTime link");

class FtClient : public QObject {
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(const QByteArray& reply)>;
    explicit FtClient(FencingTimeSocket& socket);

    void SetReplyHandler(ReplyHandler handler) { onReply_ = std::move(handler); }

    // Closes the socket, connects anew to `host` and sends `request` once connected.
    void RequestOnFreshConnection(const QByteArray& request, const QString& host);
    // `request` goes out now on the connected socket; its reply is awaited.
    void Send(const QByteArray& request);

    // --- the socket's events ---
    void Connected();
    void ConnectFailed();
    void Data(const QByteArray& piece);
    void Closed();

    bool Connecting() const { return connect_.isActive(); }
    bool Waiting() const { return collector_.Waiting(); }

private:
    void GiveUpConnecting();

    FencingTimeSocket& socket_;
    ReplyCollector collector_;
    ReplyHandler onReply_;
    SoftTimer connect_;
    SoftTimer silence_;
    QByteArray pending_;
    QString host_;
};

}  // namespace kaq::link
