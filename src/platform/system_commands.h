#pragma once
#include <QString>
#include <QStringList>

namespace kaq::platform {

// The programs the operating system is asked to start: the other edition of this program and
// the power-off. Tests put a fake in, so that they see what would have run without running it.
class SystemCommands {
public:
    virtual ~SystemCommands() = default;
    // Starts `program` as a process of its own that outlives this one; false when it did not start.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // An executable file is at `path`.
    virtual bool IsProgram(const QString& path) = 0;
};

// The machine's own, unless another was put in.
SystemCommands& Commands();
// Puts `commands` in (nullptr: the machine's own again) and returns the one it replaces.
SystemCommands* UseSystemCommands(SystemCommands* commands);

}  // namespace kaq::platform
