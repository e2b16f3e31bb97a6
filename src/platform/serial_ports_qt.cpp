/*
 * Lists the machine's serial ports and opens them through Qt Serial Port. Open hands out a port
 * only once it is open and every line setting was accepted; the wrapper then owns it and passes
 * reads and writes to Qt's buffers without waiting.
 */
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

#include "platform/serial_ports.h"

namespace kaq::platform {
namespace {

class QtSerialPort final : public SerialPort {
public:
    explicit QtSerialPort(std::unique_ptr<QSerialPort> port) : port_(std::move(port)) {}
    ~QtSerialPort() override { port_->close(); }

    void Clear() override {
        port_->clear(QSerialPort::Input);
        port_->readAll();
    }
    // True means Qt took all the bytes into its buffer, not that they have left the port.
    bool Write(const QByteArray& bytes) override { return port_->write(bytes) == bytes.size(); }
    qint64 BytesAvailable() override { return port_->bytesAvailable(); }
    QByteArray ReadAll() override { return port_->readAll(); }
    bool Failed() override {
        const auto error = port_->error();
        // Other errors, such as a timeout, do not count as the port being lost.
        return error == QSerialPort::ResourceError || error == QSerialPort::PermissionError || !port_->isOpen();
    }

private:
    std::unique_ptr<QSerialPort> port_;
};

class QtSerialPorts final : public SerialPorts {
public:
    std::vector<SerialPortInfo> List() override {
        std::vector<SerialPortInfo> ports;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            ports.push_back({info.portName(), info.systemLocation(), info.description(),
                             info.hasVendorIdentifier() && info.hasProductIdentifier()});
        // Names compare as plain text, so "ttyUSB10" comes before "ttyUSB2".
        std::sort(ports.begin(), ports.end(),
                  [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.Name < b.Name; });
        return ports;
    }

    std::unique_ptr<SerialPort> Open(const QString& location, int baud) override {
        auto port = std::make_unique<QSerialPort>();
        port->setPortName(location);
        if (!port->open(QIODevice::ReadWrite)) return nullptr;
        // When a setting is refused, the early return destroys the QSerialPort, which closes the
        // device again.
        if (!port->setBaudRate(baud) || !port->setDataBits(QSerialPort::Data8) ||
            !port->setParity(QSerialPort::NoParity) || !port->setStopBits(QSerialPort::OneStop) ||
            !port->setFlowControl(QSerialPort::NoFlowControl))
            return nullptr;
        return std::make_unique<QtSerialPort>(std::move(port));
    }
};

}  // namespace

SerialPorts& SystemSerialPorts() {
    static QtSerialPorts ports;
    return ports;
}

}  // namespace kaq::platform
