#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/board_procedures.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "engine/bout_data.h"
#include "pool/bout_order.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet.h"
#include "sheets/scripted_prompter.h"

namespace kaq::pool::test {

using sheets::test::ScriptedPrompter;

inline const QStringList kNames{"ADAMS Anna", "BROWN Beth", "CLARK Cleo", "DAVIS Dana", "EVANS Edie", "FOX Fay",
                                "GRANT Gia",  "HILL Hope",  "IVES Ida",   "JONES Joy",  "KING Kay",   "LEWIS Liv",
                                "MOORE Mia",  "NASH Nora",  "OWENS Opal", "PRICE Pia"};

// Every pair of a pool of `n` once, in a fixed order, as an installed bout-order file holds it.
inline QByteArray OrderFileText(int n) {
    QByteArray text;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) text += QByteArray::number(b) + ',' + QByteArray::number(a) + "\r\n";
    return text;
}

class PoolTest : public ::testing::Test {
public:
    ScriptedPrompter prompter;
    std::unique_ptr<PoolSheet> sheet;
    QTemporaryDir orders;

    void SetUp() override {
        ResetAll();
        sheet = std::make_unique<PoolSheet>(prompter, 16);
        prompter = ScriptedPrompter{};
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        sheet->SetOrderFolder(orders.path());
        for (int n = 2; n <= kMaxPoolSize; ++n) WriteOrderFile(n, OrderFileText(n));
    }
    void TearDown() override { ResetAll(); }

    // The installed file of a pool of `n` holds `text`.
    void WriteOrderFile(int n, const QByteArray& text) {
        QFile file(orders.path() + '/' + BoutOrderFileName(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The competitors 1..n of `names` entered; a pool of them set up.
    void StartPool(int n, const QStringList& names = kNames) {
        auto& competition = Competition();
        for (int i = 0; i < kMaxPoolSize; ++i) {
            FencerRecord& f = competition.Fencers[i];
            f = FencerRecord{};
            if (i < n)
                f.DisplayName = names[i];
            else
                f.Withdrawn = -1;
        }
        competition.FencerCount = n;
        competition::Counts().PoolSize = n;
        competition::Counts().PoolBoutTotal = BoutTotalFor(n);
        sheet->SetUpPoolBouts();
    }

    static OrderTable& Order() { return CompetitionData().Pool.PoolBoutOrder; }
    static std::pair<int, int> Shown() {
        return {board::FencerDisplay().ShownRightFencer, board::FencerDisplay().ShownLeftFencer};
    }
    // The current bout's fencers, the right one first.
    static std::pair<int, int> CurrentBout() {
        const int row = competition::Counts().CurrentPoolBout - 1;
        return {Order()[row][kRight], Order()[row][kLeft]};
    }
    // The bout on the board ends (left and right as the board shows them) and is recorded.
    void Fence(int leftScore, int rightScore) {
        engine::Bout().ScoreLeft = leftScore;
        engine::Bout().ScoreRight = rightScore;
        sheet->CompleteBout();
    }
    // The operator clicks entry `index` of the bouts to go.
    void ChooseAt(int index) { sheet->ChooseBout(false, index); }
    const PoolSheetModel& M() const { return sheet->Model(); }
    static QString Cell(const PoolSheetModel& m, int r, int c) { return m.Cells[r - 1][c - 1].Text; }
};

}  // namespace kaq::pool::test
