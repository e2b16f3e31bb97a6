#pragma once
#include <functional>
#include <string>
#include <utility>

#include "core/competition_sheets.h"
#include "core/status_record.h"
#include "support/call_log.h"

namespace kaq::test {

// The competition sheets as a log of what they were asked; the questions answer from the
// members.
class FakeCompetitionSheets final : public CompetitionSheets {
public:
    explicit FakeCompetitionSheets(CallLog& log) : log_(log) {}
    FakeCompetitionSheets(CallLog& log, std::function<BoutFormat(const FormatOptions&, int)> answer)
        : boutFormat(std::move(answer)), log_(log) {}

    void PreloadWindows() override { log_.push_back("Sheets.PreloadWindows"); }
    void UnloadWindows() override { log_.push_back("Sheets.UnloadWindows"); }
    bool AnySheetVisible() override { return sheetVisible; }
    bool FileListFocused() override { return fileListFocused; }
    void StepFileTypes() override { log_.push_back("Sheets.StepFileTypes"); }
    // Logged by the sheet that comes up: the DE's with the table it has set up (`deTableSize`),
    // none while it has none.
    void ShowSheet(CompetitionMode mode) override {
        switch (mode) {
        case CompetitionMode::Pool: log_.push_back("Sheets.ShowPoolSheet"); break;
        case CompetitionMode::DirectElimination:
            if (deTableSize == 8 || deTableSize == 16)
                log_.push_back("Sheets.ShowDESheet " + std::to_string(deTableSize));
            break;
        case CompetitionMode::Team: log_.push_back("Sheets.ShowTeamSheet"); break;
        case CompetitionMode::SingleBout: break;
        }
    }
    void HideSheets() override { log_.push_back("Sheets.HideSheets"); }
    bool HideSheetsButTeam() override {
        log_.push_back("Sheets.HideSheetsButTeam");
        return teamSheetVisible;
    }
    void ShowFencerEntry() override { log_.push_back("Sheets.ShowFencerEntry"); }
    void ShowQuickSetup() override { log_.push_back("Sheets.ShowQuickSetup"); }
    void ShowChangeTypeCaption(const QString& caption) override { changeTypeCaption = caption; }
    void EntryRowsFromFencers(int count) override {
        log_.push_back("Sheets.EntryRowsFromFencers " + std::to_string(count));
    }
    // The clearing operations log and then do what their defaults do.
    void ClearAll() override {
        log_.push_back("Sheets.ClearAll");
        CompetitionSheets::ClearAll();
    }
    void ClearFencerList() override {
        log_.push_back("Sheets.ClearFencerList");
        CompetitionSheets::ClearFencerList();
    }
    void ClearResults() override {
        log_.push_back("Sheets.ClearResults");
        CompetitionSheets::ClearResults();
    }
    void SetUpNewSheet() override { log_.push_back("Sheets.SetUpNewSheet"); }
    bool SetUpRestoredSheet(const StatusFileContent& content) override {
        log_.push_back("Sheets.SetUpRestoredSheet " + std::to_string(static_cast<int>(content.Record.CompetitionMode)));
        return CompetitionSheets::SetUpRestoredSheet(content);
    }
    void AnswerBoutReset() override {
        log_.push_back("Sheets.AnswerBoutReset");
        if (onAnswerBoutReset) onAnswerBoutReset();
    }
    void SkipBout() override { log_.push_back("Sheets.SkipBout"); }
    UpNextLines UpNext() override { return upNext; }
    int BoutsToGo() override { return boutsToGo; }
    SheetWindows WindowsToRaise() override { return windowsToRaise; }
    BoutFormat BoutFormatInUse(const FormatOptions& format, int periodCount) override {
        return boutFormat ? boutFormat(format, periodCount) : CompetitionSheets::BoutFormatInUse(format, periodCount);
    }

    bool sheetVisible = false;
    bool fileListFocused = false;
    bool teamSheetVisible = false;
    int deTableSize = 0;  // the DE table the DE sheet has set up: 8, 16, or 0 for none
    UpNextLines upNext;
    SheetWindows windowsToRaise;
    int boutsToGo = 0;
    // Answers the bout of the mode in use; a single bout's without it.
    std::function<BoutFormat(const FormatOptions&, int)> boutFormat;
    QString changeTypeCaption;
    // Also told when a reset reaches the sheet, to see the board as it stands then.
    std::function<void()> onAnswerBoutReset;

private:
    CallLog& log_;
};

}  // namespace kaq::test
