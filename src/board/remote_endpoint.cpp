#include "board/remote_endpoint.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/soft_timer.h"
#include "platform/stream_sockets.h"

namespace kaq::board {
namespace {

using platform::DescriptorSet;

// What a ready descriptor is: the listener, a slot's connection (slot and generation) or a
// connection being closed (its id).
enum class Kind : std::uint64_t { Listener = 0, Connection = 1, Closing = 2 };

std::uint64_t Tag(Kind kind, std::uint32_t slot, std::uint32_t low) {
    return (static_cast<std::uint64_t>(kind) << 62) | (static_cast<std::uint64_t>(slot) << 32) | low;
}
Kind KindOf(std::uint64_t tag) {
    return static_cast<Kind>(tag >> 62);
}
int SlotOf(std::uint64_t tag) {
    return static_cast<int>((tag >> 32) & 0xFF);
}
std::uint32_t LowOf(std::uint64_t tag) {
    return static_cast<std::uint32_t>(tag);
}

// Hands the system what it takes of a connection's waiting bytes, from the front.
void SendWaiting(int fd, QByteArray& waiting) {
    waiting.remove(0, platform::SendSome(fd, waiting.constData(), waiting.size()));
}

}  // namespace

RemoteEndpoint::RemoteEndpoint(Listener& listener, QObject* parent)
    : QObject(parent),
      listener_(listener),
      watched_(new DescriptorSet([this](std::uint64_t tag, std::uint32_t ready) { Ready(tag, ready); }, this)) {
    for (int i = 0; i < kSlots; ++i) {
        slots_[i].Quiet = new SoftTimer(this);
        connect(slots_[i].Quiet, &SoftTimer::timeout, this, [this, i] { WentQuiet(i); });
    }
}

RemoteEndpoint::~RemoteEndpoint() {
    CloseListener();
    for (int i = 0; i < kSlots; ++i) Release(i, false);
    for (const Closing& c : closing_) platform::CloseDescriptor(c.Fd);
}

void RemoteEndpoint::SetPort(quint16 port) {
    if (port == port_) return;
    port_ = port;
    CloseAll();
}

bool RemoteEndpoint::Listen() {
    if (listenFd_ >= 0) return true;
    listenFd_ = platform::ListenTcp(port_);
    if (listenFd_ < 0) return false;
    if (!watched_->Watch(listenFd_, Tag(Kind::Listener, 0, 0), true, false)) {
        CloseListener();
        return false;
    }
    return true;
}

void RemoteEndpoint::CloseListener() {
    watched_->Forget(listenFd_);
    platform::CloseDescriptor(std::exchange(listenFd_, -1));
}

int RemoteEndpoint::FreeSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (slots_[i].Fd < 0) return i;
    return -1;
}

bool RemoteEndpoint::Connected(int slot) const {
    return slot >= 0 && slot < kSlots && slots_[slot].Fd >= 0;
}

bool RemoteEndpoint::Unheard(int slot) const {
    if (!Connected(slot)) return false;
    const Slot& s = slots_[slot];
    return s.RestDue || s.Reader.HasRequest() || s.Reader.CollectingText() || platform::BytesWaiting(s.Fd);
}

bool RemoteEndpoint::Live(int slot, std::uint32_t generation) const {
    return Connected(slot) && slots_[slot].Generation == generation;
}

QString RemoteEndpoint::PeerAddress(int slot) const {
    if (!Connected(slot)) return {};
    return platform::PeerOf(slots_[slot].Fd).toString();
}

void RemoteEndpoint::Send(int slot, const QByteArray& bytes) {
    if (!Connected(slot)) return;
    if (gathering_ > 0) {
        slots_[slot].Gathered.append(bytes);
        anyGathered_ = true;
        return;
    }
    Write(slot, bytes.constData(), bytes.size());
}

void RemoteEndpoint::Gather() {
    ++gathering_;
}

void RemoteEndpoint::Flush() {
    if (gathering_ == 0 || --gathering_ > 0 || !std::exchange(anyGathered_, false)) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        QByteArray& gathered = slots_[slot].Gathered;
        if (gathered.isEmpty()) continue;
        // A remote cut off for what it left unread has its slot, and this, emptied.
        if (Connected(slot)) Write(slot, gathered.constData(), gathered.size());
        gathered.resize(0);  // the allocation serves the next pass
    }
}

void RemoteEndpoint::Write(int slot, const char* data, qsizetype size) {
    Slot& s = slots_[slot];
    // A remote that reads nothing must not make the program hold its messages without end.
    if (s.Unsent.size() > kMaxUnsent) {
        Release(slot, false);
        listener_.ConnectionLost(slot);
        return;
    }
    // Straight to the system, in this pass, unless earlier bytes still wait: they go first. What
    // the system does not take waits here and leaves as the remote reads.
    qsizetype sent = 0;
    if (s.Unsent.isEmpty()) {
        ++systemWrites_;
        sent = platform::SendSome(s.Fd, data, size);
    }
    if (sent == size) return;
    const bool wasEmpty = s.Unsent.isEmpty();
    s.Unsent.append(data + sent, size - sent);
    if (wasEmpty) Rewatch(slot);
}

void RemoteEndpoint::SendUnsent(int slot) {
    Slot& s = slots_[slot];
    if (s.Unsent.isEmpty()) return;
    ++systemWrites_;
    SendWaiting(s.Fd, s.Unsent);
    if (s.Unsent.isEmpty()) Rewatch(slot);
}

void RemoteEndpoint::Rewatch(int slot) {
    const Slot& s = slots_[slot];
    watched_->Watch(s.Fd, Tag(Kind::Connection, static_cast<std::uint32_t>(slot), s.Generation), !s.RestDue,
                    !s.Unsent.isEmpty());
}

void RemoteEndpoint::Close(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    Release(slot, true);
}

void RemoteEndpoint::CloseAll() {
    CloseListener();
    for (int i = 0; i < kSlots; ++i) Release(i, true);
}

void RemoteEndpoint::Ready(std::uint64_t tag, std::uint32_t ready) {
    ++readyServed_;
    switch (KindOf(tag)) {
    case Kind::Listener:
        if (listenFd_ >= 0) Accept();
        return;
    case Kind::Closing: FlushClosing(LowOf(tag), (ready & DescriptorSet::Failed) != 0); return;
    case Kind::Connection: break;
    }
    const int slot = SlotOf(tag);
    const std::uint32_t generation = LowOf(tag);
    if (!Live(slot, generation)) return;
    if (ready & DescriptorSet::Writable) SendUnsent(slot);
    if (!Live(slot, generation) || !(ready & (DescriptorSet::Readable | DescriptorSet::Failed))) return;
    // A failure shows when reading: what came before it is handed on first. One that left
    // nothing to read is the end of the connection.
    const bool read = Arrived(slot);
    if (!read && (ready & DescriptorSet::Failed) && Live(slot, generation) && !slots_[slot].RestDue) Lost(slot);
}

void RemoteEndpoint::Accept() {
    for (int taken = 0; taken < kConnectionsPerPass; ++taken) {
        bool failed = false;
        const int fd = platform::AcceptTcp(listenFd_, failed);
        if (failed) {
            // Out of descriptors: the remote waits in the system's queue, and the strip listens
            // again at the announcement's next tick (or when a connection closes).
            CloseListener();
            return;
        }
        if (fd < 0) break;
        int slot = FreeSlot();
        if (slot < 0) {
            // Refusing the newcomer would let connections that went stale, or a flood's, keep
            // every remote out for as long as they stay: the one heard from longest ago goes.
            slot = SlotToFree();
            if (slot < 0) {
                platform::CloseDescriptor(fd);
                continue;
            }
            Release(slot, true);
        }
        Take(slot, fd);
    }
}

int RemoteEndpoint::SlotToFree() const {
    int oldest = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (!Connected(i) || listener_.InControl(i)) continue;
        if (oldest < 0 || slots_[i].Heard < slots_[oldest].Heard) oldest = i;
    }
    return oldest;
}

void RemoteEndpoint::Take(int slot, int fd) {
    Slot& s = slots_[slot];
    s.Fd = fd;
    ++s.Generation;
    s.Heard = ++arrivals_;
    s.Reader = RemoteStreamReader{};
    s.Unsent.clear();
    // Small system buffers: a remote that stops reading shows in what waits unsent soon, not
    // after megabytes have gone into the system's queue.
    platform::TuneStream(fd, static_cast<int>(kReadPerPass));
    Rewatch(slot);
}

bool RemoteEndpoint::Arrived(int slot) {
    Slot& s = slots_[slot];
    // Requests still waiting go first; the bytes wait in the system until they are handed on.
    if (s.RestDue) return false;
    // No more than one pass's share: a flood waits in the system's buffers.
    if (incoming_.size() != kReadPerPass) incoming_.resize(kReadPerPass);
    qsizetype got = 0;
    bool ended = false;
    while (got < kReadPerPass) {
        const qsizetype n = platform::ReceiveSome(s.Fd, incoming_.data() + got, kReadPerPass - got);
        if (n < 0) ended = true;
        if (n <= 0) break;
        got += n;
    }
    if (got > 0) {
        s.Heard = ++arrivals_;
        s.Reader.Feed(incoming_.constData(), got);
        if (s.Reader.CollectingText())
            s.Quiet->start(kQuietMs);
        else
            s.Quiet->stop();
    }
    if (ended)
        Lost(slot);
    else if (got > 0)
        Dispatch(slot);
    return got > 0 || ended;
}

void RemoteEndpoint::WentQuiet(int slot) {
    if (!Connected(slot)) return;
    // Bytes the system already holds for this connection came before the quiet time was up:
    // reading them waits again if the text goes on.
    if (platform::BytesWaiting(slots_[slot].Fd)) {
        Arrived(slot);
        return;
    }
    slots_[slot].Reader.TakeText();
    Dispatch(slot);
}

void RemoteEndpoint::Dispatch(int slot, bool all) {
    // A request may end this connection, or wait for an answer while further bytes arrive: each
    // request is taken off before it is handed on, and none after the connection went.
    const std::uint32_t generation = slots_[slot].Generation;
    for (int handed = 0; Live(slot, generation) && slots_[slot].Reader.HasRequest(); ++handed) {
        Slot& s = slots_[slot];
        if (handed == kRequestsPerPass && !all) {
            // A remote that sends requests without end costs each pass a share, not the pass.
            if (!s.RestDue) {
                s.RestDue = true;
                Rewatch(slot);
                QTimer::singleShot(0, this, [this, slot, generation] { DispatchRest(slot, generation); });
            }
            return;
        }
        const RemoteStreamReader::Request request = s.Reader.NextRequest();
        if (!request.Everything) {
            listener_.CommandReceived(slot, request.Text);
        } else if (!s.EverythingDue) {
            s.EverythingDue = true;
            QTimer::singleShot(0, this, [this, slot, generation] { AnswerEverything(slot, generation); });
        }
    }
}

void RemoteEndpoint::DispatchRest(int slot, std::uint32_t generation) {
    if (!Live(slot, generation)) return;
    slots_[slot].RestDue = false;
    Dispatch(slot);
    // Once every request is handed on, what waited in the system is read.
    if (Live(slot, generation) && !slots_[slot].RestDue) {
        Rewatch(slot);
        Arrived(slot);
    }
}

void RemoteEndpoint::AnswerEverything(int slot, std::uint32_t generation) {
    if (!Live(slot, generation)) return;
    slots_[slot].EverythingDue = false;
    listener_.EverythingRequested(slot);
}

void RemoteEndpoint::Lost(int slot) {
    const std::uint32_t generation = slots_[slot].Generation;
    // What the remote sent before it went is still its message.
    slots_[slot].Reader.TakeText();
    slots_[slot].RestDue = false;
    Dispatch(slot, true);
    if (!Live(slot, generation)) return;
    Release(slot, false);
    listener_.ConnectionLost(slot);
}

void RemoteEndpoint::Release(int slot, bool graceful) {
    Slot& s = slots_[slot];
    s.Quiet->stop();
    s.Reader = RemoteStreamReader{};
    s.EverythingDue = false;
    s.RestDue = false;
    s.Gathered.clear();
    QByteArray unsent = std::exchange(s.Unsent, {});
    const int fd = std::exchange(s.Fd, -1);
    ++s.Generation;
    if (fd < 0) return;
    watched_->Forget(fd);
    if (!graceful || unsent.isEmpty()) {
        // The system still hands on what it already took.
        platform::CloseDescriptor(fd);
        return;
    }
    const std::uint32_t id = nextClosingId_++;
    closing_.push_back({fd, id, std::move(unsent)});
    watched_->Watch(fd, Tag(Kind::Closing, 0, id), false, true);
    // A remote that reads nothing would keep the rest unsent for ever.
    QTimer::singleShot(kClosingMs, this, [this, id] { FlushClosing(id, true); });
}

void RemoteEndpoint::FlushClosing(std::uint32_t id, bool giveUp) {
    const auto closing = std::find_if(closing_.begin(), closing_.end(), [id](const Closing& c) { return c.Id == id; });
    if (closing == closing_.end()) return;
    if (!giveUp) SendWaiting(closing->Fd, closing->Unsent);
    if (!giveUp && !closing->Unsent.isEmpty()) return;
    watched_->Forget(closing->Fd);
    platform::CloseDescriptor(closing->Fd);
    closing_.erase(closing);
}

}  // namespace kaq::board
