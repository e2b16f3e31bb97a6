#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <optional>

#include "core/state_file.h"
#include "core/status_store.h"

namespace kaq::test {

// status.kaq holding `bytes` is read as it reads any status: whole, or, when `reason` is not empty,
// refused as damaged: kept aside as status.kaq.rejected, with a reason that says `reason`, and
// left in place.
inline void ExpectStatusReadOrRefused(const QByteArray& bytes, const QString& reason) {
    const QString status = StateFilePath(QStringLiteral("status"));
    const QString rejected = status + QStringLiteral(".rejected");
    QFile::remove(rejected);
    ASSERT_TRUE(ReplaceFile(status, bytes));
    QString why;
    const std::optional<StatusFileContent> read = ReadStatusFile(QStringLiteral("status"), nullptr, &why);
    const bool refused = !reason.isEmpty();
    EXPECT_EQ(read.has_value(), !refused) << why.toStdString();
    EXPECT_EQ(QFile::exists(rejected), refused);
    EXPECT_EQ(ReadWholeFile(status), bytes) << "the file was not left in place";
    if (refused) {
        EXPECT_TRUE(why.contains(reason) && why.contains("status.kaq.rejected")) << why.toStdString();
    }
}

}  // namespace kaq::test
