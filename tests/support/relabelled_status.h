#pragma once
#include <QByteArray>

#include "core/file_check.h"
#include "core/status_record.h"
#include "support/earlier_files.h"

namespace kaq::test {

// `content` written, then its mode changed to `mode` in the bytes: the record names one mode, the
// tables are another's. With `checked` the file's check is made to match; without, the file is as
// an earlier version would hold it.
inline QByteArray Relabelled(const StatusFileContent& content, CompetitionMode mode, bool checked) {
    StatusFileContent other = content;
    other.Record.CompetitionMode = mode;
    QByteArray bytes = WithoutCheck(EncodeStatusFile(content));
    const QByteArray otherBytes = WithoutCheck(EncodeStatusFile(other));
    qsizetype at = 0;  // the mode's place: where the two first differ
    while (bytes[at] == otherBytes[at]) ++at;
    bytes[at] = otherBytes[at];
    if (checked) AppendFileCheck(bytes);
    return bytes;
}

}  // namespace kaq::test
