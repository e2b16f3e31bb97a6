#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/system_commands.h"

namespace kaq::test {

// Records each program the code asked to start ("systemctl poweroff") instead of starting it,
// into `started` or the log a test points it at; `programs` are the executable files the
// machine is taken to have. Put in for its lifetime.
class FakeSystemCommands final : public platform::SystemCommands {
public:
    FakeSystemCommands() : previous_(platform::UseSystemCommands(this)) {}
    ~FakeSystemCommands() override { platform::UseSystemCommands(previous_); }
    FakeSystemCommands(const FakeSystemCommands&) = delete;
    FakeSystemCommands& operator=(const FakeSystemCommands&) = delete;

    bool StartDetached(const QString& program, const QStringList& arguments) override {
        QStringList command(program);
        command += arguments;
        log->push_back(command.join(' ').toStdString());
        return true;
    }
    bool IsProgram(const QString& path) override { return programs.contains(path); }

    QSet<QString> programs;
    std::vector<std::string> started;
    std::vector<std::string>* log = &started;

private:
    platform::SystemCommands* previous_;
};

}  // namespace kaq::test
