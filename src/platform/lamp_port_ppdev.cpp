#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <map>

#include "platform/lamp_port.h"

namespace kaq::platform {

QString ParportDeviceFor(std::uint16_t address) {
    switch (address) {
    case 0x278: return "/dev/parport1";
    case 0x3BC: return "/dev/parport2";
    default: return "/dev/parport0";
    }
}

namespace {

class PpdevLampPort final : public LampPort {
public:
    ~PpdevLampPort() override {
        for (auto& [path, fd] : open_) Release(fd);
    }

    void Write(std::uint16_t address, std::uint8_t value) override {
        const int fd = Claimed(ParportDeviceFor(address));
        if (fd < 0) return;
        if (ioctl(fd, PPWDATA, &value) < 0) {
            // The port went away: try afresh next time.
            Release(fd);
            open_.erase(ParportDeviceFor(address));
        }
    }

private:
    int Claimed(const QString& path) {
        auto it = open_.find(path);
        if (it != open_.end()) return it->second;
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return -1;
        if (ioctl(fd, PPCLAIM) < 0) {
            ::close(fd);
            return -1;
        }
        open_[path] = fd;
        return fd;
    }

    static void Release(int fd) {
        ioctl(fd, PPRELEASE);
        ::close(fd);
    }

    std::map<QString, int> open_;
};

}  // namespace

LampPort& SystemLampPort() {
    static PpdevLampPort port;
    return port;
}

}  // namespace kaq::platform
