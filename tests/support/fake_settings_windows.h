#pragma once
#include <QStringList>

#include "core/settings_windows.h"

namespace kaq::test {

// The settings windows as a test sees them: what they are asked to show or call goes into the
// log, the format captions they were given are kept, and the format options stay with the
// defaults, which keep them.
class FakeSettingsWindows final : public SettingsWindows {
public:
    explicit FakeSettingsWindows(QStringList& log) : log_(log) {}

    QString changeTypeCaption;

    void ShowConfig() override { log_ << "config"; }
    void SetChangeTypeCaptions(const QString& caption) override { changeTypeCaption = caption; }
    void CallTech() override { log_ << "tech"; }
    void CallMed() override { log_ << "med"; }

private:
    QStringList& log_;
};

}  // namespace kaq::test
