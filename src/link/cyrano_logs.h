#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/reset_all.h"

// The link's two logs in the data folder: the daily information log (one line per INFO message
// sent) and the end log, a snapshot of the bouts ended by a message and of the server's answers.
namespace kaq::link {

// The end-log lists. Entry 0 of each stays empty; a list's count is its last index.
struct EndLists {
    QStringList Ended{QString()};
    QStringList Acked{QString()};
    QStringList Naked{QString()};
    int EndedCount() const { return static_cast<int>(Ended.size()) - 1; }
    int AckedCount() const { return static_cast<int>(Acked.size()) - 1; }
    int NakedCount() const { return static_cast<int>(Naked.size()) - 1; }
    QString LastEnded() const { return Ended.last(); }
    // Back to three lists of one empty line each, shared with a fresh set made once until written.
    void Clear() { MakeFresh(*this); }
};

QString InfoLogFileName(const QDate& day);
QString EndLogFileName(const QDateTime& at);

// "YYYY-MM-DD_HH-MM" "." seconds since midnight with their fraction, two blanks, the text.
QString InfoLogLine(const QDateTime& at, const QString& text);
// The end log's lines, each a quoted text item.
QStringList EndLogLines(const EndLists& lists);

// Appends one line to the day's information log in `folder`. False when it could not be written.
bool AppendInfoLog(const QString& folder, const QDateTime& at, const QString& text);
// Writes the end log of this minute whole (a second one in the same minute replaces it); nothing
// while no bout was ended. False when it could not be written.
bool WriteEndLogFile(const QString& folder, const QDateTime& at, const EndLists& lists);

}  // namespace kaq::link
