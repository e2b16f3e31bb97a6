#include "platform/peer_acknowledgement.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace kaq::platform {

AcknowledgementWatch::AcknowledgementWatch(qintptr descriptor) {
    // A copy that no program started from here inherits.
    if (descriptor >= 0) descriptor_ = ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0);
}

AcknowledgementWatch::~AcknowledgementWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

namespace {

// The connection's TCP state; nothing when the system does not tell it.
std::optional<int> TcpState(int descriptor) {
    if (descriptor < 0) return std::nullopt;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return std::nullopt;
    return info.tcpi_state;
}

}  // namespace

bool AcknowledgementWatch::AllAcknowledged() const {
    const std::optional<int> state = TcpState(descriptor_);
    if (!state) return false;
    // Up, or ended by the other end with its own end of it closed in order; a reset or a connection
    // given up is closed outright.
    if (*state != TCP_ESTABLISHED && *state != TCP_CLOSE_WAIT) return false;
    // The bytes written and not yet acknowledged, those not sent yet included.
    int waiting = 0;
    return ::ioctl(descriptor_, SIOCOUTQ, &waiting) == 0 && waiting == 0;
}

bool AcknowledgementWatch::ClosedOutright() const {
    // An orderly end leaves this end waiting to close its own side (this copy keeps it open).
    return TcpState(descriptor_) == TCP_CLOSE;
}

}  // namespace kaq::platform
