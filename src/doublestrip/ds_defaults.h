#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// DSdefaults.kaq: the double-strip window's choices, four quoted lines: master only ("True" or
// "False"), the port text, "Use a Double Strip" ("0" or "1") and automatic choice ("True" or
// "False").
namespace kaq::doublestrip {

inline const QString kDSDefaultsFile = QStringLiteral("DSdefaults.kaq");

struct DSDefaults {
    bool MasterOnly = false;
    QString Port = QStringLiteral("50110");
    bool UseDoubleStrip = false;
    bool AutoChoice = true;
    bool operator==(const DSDefaults&) const = default;
};

// What the file holds, item by item in order: reading stops at the first item that is missing or
// does not read as required, and the items from there on stay empty (the window keeps its own).
struct DSDefaultsRead {
    std::optional<bool> MasterOnly;
    std::optional<QString> Port;
    std::optional<bool> UseDoubleStrip;
    std::optional<bool> AutoChoice;
};
DSDefaultsRead ParseDSDefaults(const QByteArray& bytes);
QByteArray WriteDSDefaults(const DSDefaults& defaults);

// The file in the data folder: read (nothing read when it is missing), and replaced whole (false
// when it cannot be written; the old file then stays).
DSDefaultsRead ReadDSDefaults();
bool SaveDSDefaults(const DSDefaults& defaults);

}  // namespace kaq::doublestrip
