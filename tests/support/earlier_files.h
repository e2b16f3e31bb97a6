#pragma once
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/file_check.h"
#include "core/status_record.h"

// The state files as an earlier version wrote them, with no check at their end: what the field
// checks alone must judge, and what a test changes byte by byte to reach one of them.
namespace kaq::test {

// `checked`, a file as this version writes it, without its check.
inline QByteArray WithoutCheck(const QByteArray& checked) {
    EXPECT_EQ(CheckOf(checked), FileCheck::Sound) << "the file has no check to take off";
    return checked.chopped(kFileCheckBytes);
}

// The status file of `content` as an earlier version wrote it: no check, the link's kept record
// only while it keeps something, and no bouts told before the last.
inline QByteArray EarlierStatusFile(const StatusFileContent& content) {
    const StatusRecord& r = content.Record;
    EXPECT_TRUE(r.LinkEndsBefore.isEmpty()) << "no earlier version keeps the bouts told before the last";
    const bool keepsNothing = r.LinkEndUnanswered.isEmpty() && r.LinkBoutEnded.isEmpty() &&
                              r.LinkServerHost.isEmpty() && r.LinkMatchTold.isEmpty();
    // The count of the bouts told before (a Long), and before it four empty Strings.
    return WithoutCheck(EncodeStatusFile(content)).chopped(keepsNothing ? 12 : 4);
}

// The crash copy as an earlier version wrote it: no check.
inline QByteArray EarlierCrashCopy(const CrashCopy& copy) {
    QByteArray bytes;
    EncodeCrashCopy(copy, bytes);
    return WithoutCheck(bytes);
}

}  // namespace kaq::test
