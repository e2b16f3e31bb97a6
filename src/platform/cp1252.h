#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kaq::platform {

// Windows-1252, the code page of every text stored in the program's files.
// Decoding is total (the five unassigned bytes map to the C1 controls of the same value);
// a character with no byte is stored as '?'.
QString FromCp1252(QByteArrayView bytes);
// The same, appended to `text` (a reader that cuts a file into texts decodes each where it lies).
void AppendFromCp1252(QString& text, QByteArrayView bytes);
QByteArray ToCp1252(const QString& text);
// The same, appended to `out` (message builders put many texts into one buffer).
void AppendCp1252(QByteArray& out, QStringView text);

}  // namespace kaq::platform
