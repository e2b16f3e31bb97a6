#pragma once
#include <QByteArray>
#include <QStringList>

namespace kaq::test {

// A sounds.kaq of the earlier 19-line form: eleven names, then the volume and the other seven
// settings.
inline QByteArray LegacySoundFile(int volume) {
    QStringList lines;
    for (int i = 0; i < 11; ++i) lines << QString("n%1.wav").arg(i);
    lines << QString::number(volume) << "0"
          << "378"
          << "1"
          << "0"
          << "True"
          << "False"
          << "50101";
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

}  // namespace kaq::test
