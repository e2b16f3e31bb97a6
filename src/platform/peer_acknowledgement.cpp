#include "platform/peer_acknowledgement.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kaq::platform {

AcknowledgementWatch::AcknowledgementWatch(qintptr descriptor) {
    // A copy that no program started from here inherits.
    if (descriptor >= 0) descriptor_ = ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0);
}

AcknowledgementWatch::~AcknowledgementWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool AcknowledgementWatch::AllAcknowledged() const {
    if (descriptor_ < 0) return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(descriptor_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
    // Up, or ended by the other end with its own end of it closed in order; a reset or a connection
    // given up is closed outright.
    if (info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_CLOSE_WAIT) return false;
    // The bytes written and not yet acknowledged, those not sent yet included.
    int waiting = 0;
    return ::ioctl(descriptor_, SIOCOUTQ, &waiting) == 0 && waiting == 0;
}

}  // namespace kaq::platform
