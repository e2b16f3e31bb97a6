#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the pool, DE and team sheets share in the files they leave behind: the results file's
// quoting, encoding and name, and the archive of a finished competition's status. Every file goes
// into the data folder and never replaces one written earlier.
namespace kaq::sheets {

// `text` in double quotes, its own double quotes doubled.
QString CsvField(const QString& text);
// The lines, each ended by CR LF, in Windows-1252.
QByteArray ResultsBytes(const QStringList& lines);

// "Strip_" + the strip without surrounding blanks + "_" + "YYYY-MM-DD_HH-MM" of `time` + "_" +
// `ending`; characters a file name cannot hold become "_".
QString ResultsFileName(const QString& stripName, const QDateTime& time, const QString& ending);
// `name` when no file of the folder has it, else the name with "_2", "_3", ... before its
// extension. Empty when every such name is taken.
QString UnusedFileName(const QString& folder, const QString& name);

// Writes `bytes` into the data folder as `wanted`, or as its first unused name when a file has
// that name already; `*file` is the name used. False, with the reason in `*error` and `wanted`
// in `*file`, when nothing was written.
bool WriteResultsFile(const QString& wanted, const QByteArray& bytes, QString* file, QString* error);

// The status file of a competition made final moves into the data folder as `prefix` +
// "_YYYY-MM-DD_HH-MM.kaqs" (its first unused name), so the finished competition's data is kept
// and a restart finds none of it. Nothing happens without a status file.
void ArchiveStatus(const QString& prefix, const QDateTime& time);

}  // namespace kaq::sheets
