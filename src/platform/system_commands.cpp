/*
 * Starts other programs through one replaceable object: Commands gives the one put in by
 * UseSystemCommands, or else a MachineCommands built on first use.
 */
#include "platform/system_commands.h"

#include <QFileInfo>
#include <QProcess>

namespace kaq::platform {
namespace {

class MachineCommands final : public SystemCommands {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    bool IsProgram(const QString& path) override {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    }
};

SystemCommands* gCommands = nullptr;

}  // namespace

SystemCommands& Commands() {
    static MachineCommands machine;
    return gCommands ? *gCommands : machine;
}

SystemCommands* UseSystemCommands(SystemCommands* commands) {
    SystemCommands* previous = gCommands;
    // Only the pointer is kept, so the caller's object must outlive its use here.
    gCommands = commands;
    return previous;
}

}  // namespace kaq::platform
