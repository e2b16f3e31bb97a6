/*
 * Turns the four saved choices into quoted lines and back, with the file access kept in two thin
 * functions around the pure conversions.
 */
#include "doublestrip/ds_defaults.h"

#include <QFile>

#include "core/data_folder.h"
#include "core/settings_files.h"
#include "core/state_file.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

// "True"/"False" in any case, or a number (non-zero is true).
std::optional<bool> Truth(const QString& item) {
    const QString t = item.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int n = t.toInt(&ok);
    // "-1" and "1" both read as true and "0" as false; an empty or other text is no answer.
    if (!ok) return std::nullopt;
    return n != 0;
}

// Stricter than Truth: "True" or "2" is no answer here, and ParseDSDefaults then stops.
std::optional<bool> CheckState(const QString& item) {
    const QString t = item.trimmed();
    if (t == QLatin1String("0")) return false;
    if (t == QLatin1String("1")) return true;
    return std::nullopt;
}

// A quote inside the text is doubled, so that it does not end the item: 5"1 is written as "5""1".
QByteArray Quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return "\"" + platform::ToCp1252(t) + "\"\r\n";
}

}  // namespace

// Each condition stores the item as it tests it. From "True", "50110", "2", "False" come the first
// two; "2" fails, and the last is never looked at.
DSDefaultsRead ParseDSDefaults(const QByteArray& bytes) {
    const QStringList items = ReadItems(bytes);
    DSDefaultsRead read;
    if (items.size() < 1 || !(read.MasterOnly = Truth(items[0]))) return read;
    if (items.size() < 2) return read;
    read.Port = items[1];
    if (items.size() < 3 || !(read.UseDoubleStrip = CheckState(items[2]))) return read;
    if (items.size() < 4) return read;
    read.AutoChoice = Truth(items[3]);
    return read;
}

// Items are known by position alone, so this order must match ParseDSDefaults.
QByteArray WriteDSDefaults(const DSDefaults& d) {
    const auto truth = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    return Quoted(truth(d.MasterOnly)) + Quoted(d.Port) + Quoted(d.UseDoubleStrip ? "1" : "0") +
           Quoted(truth(d.AutoChoice));
}

DSDefaultsRead ReadDSDefaults() {
    QFile file(DataFolderPath() + kDSDefaultsFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The file holds four short lines: anything much longer is not it.
    return ParseDSDefaults(file.read(4096));
}

bool SaveDSDefaults(const DSDefaults& defaults) {
    return ReplaceFile(DataFolderPath() + kDSDefaultsFile, WriteDSDefaults(defaults));
}

}  // namespace kaq::doublestrip
