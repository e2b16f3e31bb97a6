#pragma once
#include <QFile>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "core/status_record.h"

namespace kaq::test {

// The bout as the last crash-recovery snapshot wrote it to BoutStatus.kaq in the data folder;
// an empty record when there is none.
inline BoutStatusRecord SnapshotOnDisk() {
    const auto bytes = ReadWholeFile(DataFolderPath() + "BoutStatus.kaq");
    if (!bytes) return {};
    return DecodeBoutStatus(*bytes).value_or(BoutStatusRecord{});
}

inline bool SnapshotTaken() {
    return QFile::exists(DataFolderPath() + "BoutStatus.kaq");
}
inline void ForgetSnapshot() {
    QFile::remove(DataFolderPath() + "BoutStatus.kaq");
}

}  // namespace kaq::test
