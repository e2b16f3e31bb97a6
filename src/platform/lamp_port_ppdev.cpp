/*
 * Puts a lamp byte on a parallel port by turning its I/O address into a device path, claiming that
 * device through ppdev and setting its data lines. Write gets the path from DeviceFor and the
 * descriptor from Claimed, which keeps the device open and claimed for later writes. DeviceFor and
 * Addresses share one cached port list, and a failed write drops its descriptor.
 */
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <optional>
#include <utility>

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

// The parallel ports the kernel knows: /proc/sys/dev/parport/parportN/base-addr holds the
// port's I/O address (decimal) first; its device is /dev/parportN.
std::vector<std::pair<std::uint16_t, QString>> SystemPorts() {
    std::vector<std::pair<std::uint16_t, QString>> ports;
    const QDir root(QStringLiteral("/proc/sys/dev/parport"));
    for (const QString& name : root.entryList({QStringLiteral("parport*")}, QDir::Dirs, QDir::Name)) {
        QFile file(root.filePath(name + QStringLiteral("/base-addr")));
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool ok = false;
        // For the text "888 1912" the first field gives 888, which is 0x378. An empty file yields
        // an empty field, so ok stays false and the port is left out.
        const uint base = QString::fromLatin1(file.readAll())
                              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                              .value(0)
                              .toUInt(&ok);
        // The range check comes before the cast, so a larger base is skipped, not cut down to
        // another port's address.
        if (ok && base > 0 && base <= 0xFFFF) ports.emplace_back(static_cast<std::uint16_t>(base), "/dev/" + name);
    }
    return ports;
}

class PpdevLampPort final : public LampPort {
public:
    ~PpdevLampPort() override {
        for (auto& [path, fd] : open_) Release(fd);
    }

    void Write(std::uint16_t address, std::uint8_t value) override {
        const QString device = DeviceFor(address);
        const int fd = Claimed(device);
        if (fd < 0) return;
        if (ioctl(fd, PPWDATA, &value) < 0) {
            // The port went away: try afresh next time.
            Release(fd);
            open_.erase(device);
        }
    }

    std::vector<std::uint16_t> Addresses() override {
        known_ = SystemPorts();
        std::vector<std::uint16_t> addresses;
        for (const auto& [address, device] : *known_) addresses.push_back(address);
        return addresses;
    }

private:
    // The lamp byte goes out on every lamp change: the kernel's list is read once, and again
    // whenever the ports are asked for.
    QString DeviceFor(std::uint16_t address) {
        if (!known_) known_ = SystemPorts();
        // The system's list wins over the fixed table: if parport0 is listed at 0x278, that
        // address opens /dev/parport0, not /dev/parport1.
        for (const auto& [port, device] : *known_)
            if (port == address) return device;
        return ParportDeviceFor(address);
    }

    int Claimed(const QString& path) {
        auto it = open_.find(path);
        if (it != open_.end()) return it->second;
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return -1;
        // ppdev takes data writes only from a descriptor that holds the claim. A failure is not
        // remembered, so the next Write tries again.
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

    // Keyed by device path, not address, so two addresses that lead to one device share its single
    // claim.
    std::map<QString, int> open_;
    std::optional<std::vector<std::pair<std::uint16_t, QString>>> known_;
};

}  // namespace

LampPort& SystemLampPort() {
    static PpdevLampPort port;
    return port;
}

}  // namespace kaq::platform
