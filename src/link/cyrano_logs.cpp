/*
 * Builds the names and text of both logs and writes them as Windows-1252 with CR LF line ends. The
 * information log grows by one appended line per call, while the end log is built whole from the
 * three lists and handed to ReplaceFile in one piece. Names and time stamps come from the moment
 * the caller passes in, so a line lands in the file of its own day.
 */
#include "link/cyrano_logs.h"

#include <QFile>

#include "core/state_file.h"
#include "platform/cp1252.h"

namespace kaq::link {
namespace {

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString InfoLogFileName(const QDate& day) {
    return QStringLiteral("CyranoInfoLog_") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".kaq");
}

QString EndLogFileName(const QDateTime& at) {
    return QStringLiteral("CyranoEndLog_") + at.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + QStringLiteral(".kaq");
}

QString InfoLogLine(const QDateTime& at, const QString& text) {
    // Seven significant digits are kept in the line: 12:00:00.500 is 43,200,500 ms and prints as
    // 43200.5.
    const float seconds = static_cast<float>(at.time().msecsSinceStartOfDay()) / 1000.0F;
    return at.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + QLatin1Char('.') + QString::number(seconds, 'g', 7) +
           QStringLiteral("  ") + text;
}

QStringList EndLogLines(const EndLists& lists) {
    QStringList lines;
    auto section = [&lines](const QString& title, const QStringList& list) {
        lines << Quoted(title);
        // Starts at 1 because entry 0 is the empty placeholder, so the printed number is the
        // entry's own index.
        for (int i = 1; i < list.size(); ++i) lines << Quoted(QString::number(i) + QStringLiteral(": ") + list[i]);
    };
    section(QStringLiteral("All Bouts that were Ended by Cyrano message"), lists.Ended);
    lines << Quoted(QString());
    section(QStringLiteral("All Bouts that were Ack'd by Cyrano message"), lists.Acked);
    lines << Quoted(QString());
    section(QStringLiteral("All Bouts that were Nak'd by Cyrano message"), lists.Naked);
    return lines;
}

bool AppendInfoLog(const QString& folder, const QDateTime& at, const QString& text) {
    QFile file(folder + QLatin1Char('/') + InfoLogFileName(at.date()));
    if (!file.open(QIODevice::Append)) return false;
    const QByteArray line = platform::ToCp1252(InfoLogLine(at, text) + QStringLiteral("\r\n"));
    // A short write counts as a failure too.
    return file.write(line) == line.size();
}

bool WriteEndLogFile(const QString& folder, const QDateTime& at, const EndLists& lists) {
    // Nothing to write is a success; acknowledgements alone make no file.
    if (lists.EndedCount() == 0) return true;
    const QString text = EndLogLines(lists).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return ReplaceFile(folder + QLatin1Char('/') + EndLogFileName(at), platform::ToCp1252(text));
}

}  // namespace kaq::link
