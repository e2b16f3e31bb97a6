#include "link/interrupted_walk.h"

#include "core/data_folder.h"
#include "core/state_file.h"
#include "platform/cp1252.h"

namespace kaq::link {
namespace {

const QString kWalkFile = QStringLiteral("CyranoWalk.kaq");

}  // namespace

// The assignment's DISP as the server sent it, whole.
void KeepWalkAssignment(const CyranoRecord& assignment) {
    CyranoRecord disp = assignment;
    ReplaceFile(DataFolderPath() + kWalkFile, platform::ToCp1252(SerializeCyranoMessage(disp, 'F')));
}

std::optional<CyranoRecord> InterruptedWalkAssignment() {
    const std::optional<QByteArray> bytes = ReadWholeFile(DataFolderPath() + kWalkFile);
    if (!bytes) return std::nullopt;
    std::optional<CyranoRecord> kept = AcceptDatagram(*bytes).Record;
    // A walk keeps the server's DISP it set out from: a file holding any other message was written
    // by no walk, and takes nothing up.
    if (!kept || Field(*kept, H::Command) != QLatin1String("DISP")) return std::nullopt;
    return kept;
}

void ForgetWalkAssignment() {
    DeleteFileAnyCase(DataFolderPath(), kWalkFile);
}

}  // namespace kaq::link
