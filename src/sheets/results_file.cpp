/*
 * Turns a finished competition's lines into a file in the data folder. The text is quoted and
 * encoded first, then the name is composed, and WriteResultsFile puts the two together on disk.
 * Both it and ArchiveStatus pass their name through UnusedFileName, which is what keeps an earlier
 * file from being replaced. Nothing is remembered between calls: the folder's contents at the
 * moment of the call decide the name.
 */
#include "sheets/results_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "platform/cp1252.h"

namespace kaq::sheets {
namespace {

QString TimeStamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd_HH-mm"));
}

// Replaces character by character, so the length stays the same: "A/1" becomes "A_1".
QString FileNameSafe(const QString& text) {
    QString safe = text;
    for (QChar& ch : safe)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32 ||
            QStringLiteral(":*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    return safe;
}

}  // namespace

QString CsvField(const QString& text) {
    QString doubled = text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: 5" becomes
    // "5""" in the file.
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray ResultsBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return platform::ToCp1252(text);
}

QString ResultsFileName(const QString& stripName, const QDateTime& time, const QString& ending) {
    return QStringLiteral("Strip_") + FileNameSafe(stripName.trimmed()) + QLatin1Char('_') + TimeStamp(time) +
           QLatin1Char('_') + ending;
}

QString UnusedFileName(const QString& folder, const QString& name) {
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!QFileInfo::exists(dir + name)) return name;
    // The last dot splits the name, so "a.b.csv" is tried as "a.b_2.csv"; without a dot the number
    // goes at the end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    for (int n = 2; n < 10000; ++n) {
        const QString candidate = base + QStringLiteral("_%1").arg(n) + extension;
        if (!QFileInfo::exists(dir + candidate)) return candidate;
    }
    return QString();
}

bool WriteResultsFile(const QString& wanted, const QByteArray& bytes, QString* file, QString* error) {
    const QString folder = DataFolderPath();
    *file = UnusedFileName(folder, wanted);
    if (file->isEmpty()) {
        *file = wanted;
        *error = QStringLiteral("every name for it is taken");
        return false;
    }
    // Folder and name are joined without a separator, so the folder path has to end in '/'.
    return ReplaceFile(folder + *file, bytes, error);
}

void ArchiveStatus(const QString& prefix, const QDateTime& time) {
    const QString status = StateFilePath(QStringLiteral("status"));
    if (!QFile::exists(status)) return;
    const QString folder = DataFolderPath();
    const QString archive =
        UnusedFileName(folder, prefix + QLatin1Char('_') + TimeStamp(time) + QStringLiteral(".kaqs"));
    // With no name left the status file stays where it is.
    if (!archive.isEmpty()) QFile::rename(status, folder + archive);
}

}  // namespace kaq::sheets
