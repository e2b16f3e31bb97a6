#pragma once
#include <QStringList>

#include "core/competition_sheets.h"

namespace kaq::test {

// The competition sheets as a test sets them up: the DE table and the up-next texts they hold
// are the test's; what they are asked to show, hide or skip goes into the log.
class FakeCompetitionSheets final : public CompetitionSheets {
public:
    explicit FakeCompetitionSheets(QStringList& log) : log_(log) {}

    int deTableSize = 0;
    UpNextTexts upNext;

    void ShowPoolSheet() override { log_ << "pool sheet"; }
    void ShowDESheet(int tableSize) override { log_ << QString("DE sheet %1").arg(tableSize); }
    void ShowTeamSheet() override { log_ << "team sheet"; }
    void HideSheets() override { log_ << "hide sheets"; }
    void SkipBout() override { log_ << "skip bout"; }
    int DETableSize() override { return deTableSize; }
    UpNextTexts UpNext() override { return upNext; }

private:
    QStringList& log_;
};

}  // namespace kaq::test
