#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/provider.h"
#include "core/settings_windows.h"
#include "core/status_store.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/de_tableau.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/undo_scoresheet.h"
#include "settings/competition_format.h"
#include "sheets/scripted_prompter.h"

namespace kaq::elimination::test {

using competition::Counts;
using sheets::test::ScriptedPrompter;

inline const QStringList kNames{"ADAMS Anna", "BROWN Beth", "CLARK Cleo", "DAVIS Dana", "EVANS Edie", "FOX Fay",
                                "GRANT Gia",  "HILL Hope",  "IVES Ida",   "JONES Joy",  "KING Kay",   "LEWIS Liv",
                                "MOORE Mia",  "NASH Nora",  "OWENS Opal", "PRICE Pia"};

inline settings::FormatOption OptionOf(BoutType type) {
    switch (type) {
    case BoutType::DeTwoPeriods: return settings::FormatOption::TwoPeriods;
    case BoutType::DeYouth10: return settings::FormatOption::Youth10;
    case BoutType::DeBestOf3: return settings::FormatOption::BestOf3;
    default: return settings::FormatOption::ThreePeriods;
    }
}

// The DE's part of the competition sheets: a restored status gives the DE its tables back, and
// the bout is the DE's, as the DE's sheet answers in the program; the tableau under test is set
// up by the test itself.
struct RestoredDETables : CompetitionSheets {
    bool SetUpRestoredSheet(const StatusFileContent& content) override {
        TakeRestoredDETables(content);
        CompetitionSheets::SetUpRestoredSheet(content);
        return true;
    }
    BoutFormat BoutFormatInUse(const FormatOptions& format, int) override { return DeBoutFormat(format); }
};

class DeTest : public ::testing::Test {
public:
    RestoredDETables restoredTables;
    ScopedProvider<CompetitionSheets> tablesInstalled{&restoredTables};
    ScriptedPrompter prompter;
    std::unique_ptr<DeTableau> owned;
    DeTableau* de = nullptr;  // the tableau under test: the fixture's own unless a test says

    void SetUp() override {
        competition::ResetAll();
        engine::ResetUndoScoresheet();
        Settings().SetFormat(FormatOptions{});
        prompter.answers.clear();
        prompter.asked.clear();
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        owned = std::make_unique<DeTableau>(prompter);
        de = owned.get();
    }
    void TearDown() override { competition::ResetAll(); }

    static DEData& Data() { return CompetitionData().DE; }

    // The format of the DE chosen on the configuration screen.
    static void ChooseFormat(BoutType type) {
        settings::TheFormat().Select(settings::FormatOption::DE);
        settings::TheFormat().Select(OptionOf(type));
        FormatOptions format;
        format.Kind = FormatKind::DirectElimination;
        format.De = type == BoutType::DeTwoPeriods ? DeFormat::TwoPeriods
                    : type == BoutType::DeYouth10  ? DeFormat::Youth10
                    : type == BoutType::DeBestOf3  ? DeFormat::BestOf3
                                                   : DeFormat::ThreePeriods;
        Settings().SetFormat(format);
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        engine::SetBoutFormat();
        engine::SetPeriods();
    }
    // Fencers 1..n entered in ranking order (the rest empty and withdrawn) for a DE of `type`.
    static void Enter(int n, BoutType type = BoutType::DeThreePeriods, const QStringList& names = kNames) {
        ChooseFormat(type);
        auto& competition = Competition();
        for (int i = 0; i < 16; ++i) {
            FencerRecord& f = competition.Fencers[i];
            f = FencerRecord{};
            if (i < n)
                f.DisplayName = names[i];
            else
                f.Withdrawn = -1;
        }
        competition.FencerCount = n;
        Counts().DEFencerCount = n;
        Counts().DETableSize = n > 8 ? 16 : 8;
    }
    // ... and the DE set up.
    void Start(int n, BoutType type = BoutType::DeThreePeriods, const QStringList& names = kNames) {
        Enter(n, type, names);
        de->SetUpDETable();
    }
    // The bout on the board ends left-right and is recorded.
    void Fence(int left, int right) {
        engine::Bout().ScoreLeft = left;
        engine::Bout().ScoreRight = right;
        de->CompleteBout();
    }
    // Fences the table to its end; `rightWins` picks the winner of every bout.
    void FenceAll(bool rightWins) {
        const int limit = DeTableau::ScoreLimit();
        for (int guard = 0; guard < 16 && Open(); ++guard)
            rightWins ? Fence(limit - 5, limit) : Fence(limit, limit - 5);
    }
    // A bout of the table in use is on the strip.
    static bool Open() {
        const int n = Counts().DETableSize == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber;
        return n >= 1 && n <= (Counts().DETableSize == 16 ? 8 : 7);
    }
    static std::pair<int, int> Shown() {
        return {board::FencerDisplay().ShownRightFencer, board::FencerDisplay().ShownLeftFencer};
    }
    const DeSheetModel& Sheet(int size) const { return de->Sheet(size); }
    QString Name(int size, int column, int index) const { return Sheet(size).Names[column][index].Text; }
    static int Field(const DEBoutRecord& r, DeField f) { return Get(r, f); }
};

}  // namespace kaq::elimination::test
