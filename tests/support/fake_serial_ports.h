#pragma once
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial_ports.h"

namespace kaq::test {

// What sits on one fake port: each byte written is logged, and a board answers the probe
// character "'" with its reply for the baud rate the port was opened at (none: silent).
struct FakeSerialPortState {
    platform::SerialPortInfo info;
    bool openable = true;
    bool failed = false;
    std::map<int, QByteArray> replies;  // baud -> answer to "'"
    QByteArray received;                // waiting to be read
    std::vector<std::string> log;       // "open 9600", "write '", "clear", "close"
    int liveHandles = 0;
    int openBaud = 0;
};

class FakeSerialPort final : public platform::SerialPort {
public:
    FakeSerialPort(std::shared_ptr<FakeSerialPortState> s, int baud) : s_(std::move(s)) {
        ++s_->liveHandles;
        s_->openBaud = baud;
        s_->log.push_back("open " + std::to_string(baud));
    }
    ~FakeSerialPort() override {
        --s_->liveHandles;
        s_->log.push_back("close");
    }
    void Clear() override {
        s_->received.clear();
        s_->log.push_back("clear");
    }
    bool Write(const QByteArray& bytes) override {
        s_->log.push_back("write " + bytes.toStdString());
        if (bytes == "'") {
            const auto reply = s_->replies.find(s_->openBaud);
            if (reply != s_->replies.end()) s_->received += reply->second;
        }
        return !s_->failed;
    }
    qint64 BytesAvailable() override { return s_->received.size(); }
    QByteArray ReadAll() override { return std::exchange(s_->received, {}); }
    bool Failed() override { return s_->failed; }

private:
    std::shared_ptr<FakeSerialPortState> s_;
};

// Serial ports the test plugs in; the list keeps the order they were plugged in.
class FakeSerialPorts final : public platform::SerialPorts {
public:
    std::vector<std::shared_ptr<FakeSerialPortState>> ports;
    int listings = 0;

    std::shared_ptr<FakeSerialPortState> Plug(const QString& name, bool usb = true) {
        auto port = std::make_shared<FakeSerialPortState>();
        port->info = {name, "/dev/" + name, usb ? QStringLiteral("FT232R USB UART") : QString(), usb};
        ports.push_back(port);
        return port;
    }

    std::vector<platform::SerialPortInfo> List() override {
        ++listings;
        std::vector<platform::SerialPortInfo> out;
        for (const auto& p : ports) out.push_back(p->info);
        return out;
    }
    std::unique_ptr<platform::SerialPort> Open(const QString& location, int baud) override {
        for (auto& p : ports)
            if (p->info.Location == location) {
                if (!p->openable || p->liveHandles > 0) return nullptr;
                return std::make_unique<FakeSerialPort>(p, baud);
            }
        return nullptr;
    }
};

}  // namespace kaq::test
