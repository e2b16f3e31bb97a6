#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// The machine's serial ports: the boards of the hand-held remotes and the lamp repeaters when
// the system shows them as USB serial ports.
namespace kaq::platform {

struct SerialPortInfo {
    QString Name;         // the device name the operator sees ("ttyUSB0")
    QString Location;     // what opens it ("/dev/ttyUSB0")
    QString Description;  // the adapter's own text, empty when it gives none
    bool Usb = false;     // an adapter on USB (a vendor and product ID), not a port of the machine
};

// One open port, 8 data bits, no parity, 1 stop bit, no flow control. Nothing here waits:
// what arrives is counted and read as the program's loop lets the port's events run.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Drops whatever was received and not read yet.
    virtual void Clear() = 0;
    virtual bool Write(const QByteArray& bytes) = 0;
    virtual qint64 BytesAvailable() = 0;
    virtual QByteArray ReadAll() = 0;
    // The port went away (unplugged) or failed.
    virtual bool Failed() = 0;
};

class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    // Every port the system lists, sorted by name so the n-th stays the n-th while nothing is
    // plugged or unplugged.
    virtual std::vector<SerialPortInfo> List() = 0;
    // nullptr when the port cannot be opened (gone, in use, no permission).
    virtual std::unique_ptr<SerialPort> Open(const QString& location, int baud) = 0;
};

// The machine's ports through Qt Serial Port.
SerialPorts& SystemSerialPorts();

}  // namespace kaq::platform
