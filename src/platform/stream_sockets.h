#pragma once
#include <QHostAddress>
#include <QObject>
#include <QtGlobal>
#include <cstdint>
#include <functional>

class QSocketNotifier;

// TCP streams on the system's own descriptors, watched as one set: the loop's poll sees a single
// descriptor however many connections are open, so an idle connection costs the loop's wake-up
// nothing.
namespace kaq::platform {

class DescriptorSet final : public QObject {
    Q_OBJECT
public:
    // What a descriptor is ready for.
    enum Ready : std::uint32_t { Readable = 1, Writable = 2, Failed = 4 };
    // Called in the loop, once per ready descriptor, with the tag it was watched with.
    using ReadyHandler = std::function<void(std::uint64_t tag, std::uint32_t ready)>;

    explicit DescriptorSet(ReadyHandler handler, QObject* parent = nullptr);
    ~DescriptorSet() override;

    // Starts or changes the watch of `fd` (a failure or hang-up is always reported); false when
    // the system refused it.
    bool Watch(int fd, std::uint64_t tag, bool read, bool write);
    // Before `fd` is closed.
    void Forget(int fd);

private:
    void Serve();

    ReadyHandler handler_;
    int set_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

// A listening socket on every address of the machine (IPv6 and IPv4 alike where the system has
// IPv6), non-blocking; -1 when the port cannot be had.
int ListenTcp(quint16 port);
// The next waiting connection, non-blocking, -1 when none waits; `failed` when the system could
// not hand one over (out of descriptors, say): it waits in the queue.
int AcceptTcp(int listenFd, bool& failed);
// Sends what the system takes of `size` bytes without waiting (no signal on a closed peer); how
// many it took, 0 also on a failure, which the socket reports as ready (Failed or Readable).
qsizetype SendSome(int fd, const char* data, qsizetype size);
// Reads without waiting: how many bytes, 0 when none wait, -1 once the peer closed or the
// connection failed.
qsizetype ReceiveSome(int fd, char* data, qsizetype size);
// Whether bytes wait to be read.
bool BytesWaiting(int fd);
// The peer's address, an IPv4-mapped IPv6 address given as the IPv4 one; null without a peer.
QHostAddress PeerOf(int fd);
// Low delay and a send buffer of `sendBuffer` bytes.
void TuneStream(int fd, int sendBuffer);
void CloseDescriptor(int fd);

}  // namespace kaq::platform
