#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "board/layout_geometry.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "competition/competition_state.h"
#include "competition/fencer_entry.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/data_folder.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/status_store.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/settings_provider.h"
#include "support/call_log.h"
#include "support/mode_bout_formats.h"

namespace kaq::competition::test {

using kaq::test::CallLog;
using kaq::test::CountOf;

// A mode's sheet as a log of what it is asked ("SetUpPool 5": the pool's set-up and the size it
// was started with).
class RecordingSheet final : public TeamSheet {
public:
    RecordingSheet(CallLog& log, CompetitionMode mode) : log_(log), mode_(mode) {}
    void SetUpNew() override {
        switch (mode_) {
        case CompetitionMode::Pool: log_.push_back("SetUpPool " + std::to_string(Counts().PoolSize)); break;
        case CompetitionMode::DirectElimination:
            log_.push_back("SetUpDETable " + std::to_string(Counts().DETableSize));
            break;
        case CompetitionMode::Team:
        case CompetitionMode::SingleBout: log_.push_back("SetUpTeamMatch"); break;
        }
    }
    void LoadTeamOrder() override { log_.push_back("LoadTeamOrder"); }
    // The mode's own bout, as its sheet answers in the program.
    BoutFormat BoutFormatUnder(const FormatOptions& format) override {
        return kaq::test::ModeBoutFormat(mode_, format, 0);
    }
    // It records no bout.
    std::optional<RecordedResult> ResultOf(const RecordedTables&, int) const override { return std::nullopt; }
    // Every sheet is told; the pool's log stands for them.
    void ShowCorrectedName(int fencer) override {
        if (mode_ == CompetitionMode::Pool) log_.push_back("ShowCorrectedName " + std::to_string(fencer));
    }

private:
    CallLog& log_;
    CompetitionMode mode_;
};

// The competition sheets as the program has them (the dispatcher), with recording pool, DE and
// team sheets registered beside it.
class RecordingCompetition final : public SheetDispatcher {
public:
    explicit RecordingCompetition(CallLog& log)
        : pool_(log, CompetitionMode::Pool),
          de_(log, CompetitionMode::DirectElimination),
          team_(log, CompetitionMode::Team) {
        RegisterModeSheet(CompetitionMode::Pool, &pool_);
        RegisterModeSheet(CompetitionMode::DirectElimination, &de_);
        RegisterTeamSheet(&team_);
    }
    ~RecordingCompetition() override {
        RegisterModeSheet(CompetitionMode::Pool, nullptr);
        RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        RegisterTeamSheet(nullptr);
    }
    RecordingCompetition(const RecordingCompetition&) = delete;
    RecordingCompetition& operator=(const RecordingCompetition&) = delete;

private:
    RecordingSheet pool_, de_, team_;
};

// The operator: every poll of a wait answers what is up.
class Operator final : public OperatorInput {
public:
    std::function<void()> onPoll;
    void PollInput() override {
        if (onPoll) onPoll();
    }
};

// A scoreboard in use, so the format captions reach the entry window as in the program.
class TestBoard : public board::Scoreboard {
public:
    TestBoard() : Scoreboard(*board::FindLayout("DERIZ1024x768")) { board::SetCurrentBoard(this); }
    ~TestBoard() override { board::SetCurrentBoard(nullptr); }
};

// Fresh state, the competition and settings providers installed as the program installs them, a
// board, an empty data folder, and an
// operator who answers each message box as `answers` says (1 when it runs out) and does
// `inSelector` in a file selector that is up. Every message box's title and text go into
// `messages`.
class CompetitionTest : public ::testing::Test {
protected:
    CallLog calls;
    CallLog messages;
    std::deque<int> answers;
    std::function<void(FileSelectorWindow*)> inSelector;
    RecordingCompetition sheets{calls};
    Operator op;
    board::ScoreboardViewProvider view;
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
    ScopedProvider<OperatorInput> inputInstalled{&op};
    ScopedProvider<engine::ScoreboardView> viewInstalled{&view};
    std::unique_ptr<TestBoard> board;

    void SetUp() override {
        settings::InstallSettingsProvider();
        ResetAll();
        StopMainAppTimer();
        SetUpDataFolder();
        for (const QString& name : QDir(DataFolderPath()).entryList(QDir::Files))
            QFile::remove(DataFolderPath() + name);
        board = std::make_unique<TestBoard>();
        op.onPoll = [this] { AnswerWhatWaits(); };
    }

    void TearDown() override {
        DestroyToast();
        board.reset();
        ResetAll();
        StopMainAppTimer();
        Provider<SettingsWindows>::Install(nullptr);
    }

    void AnswerWhatWaits() {
        if (QWidget* box = OpenMessageBox()) {
            messages.push_back(
                (box->windowTitle() + ": " + box->findChild<QLabel*>("lblMessage")->text()).toStdString());
            const int answer = answers.empty() ? 1 : answers.front();
            if (!answers.empty()) answers.pop_front();
            box->findChild<QPushButton*>(answer == 1 ? "OKButton" : "CancelButton")->click();
        }
        if (!SelectorsMade() || !inSelector) return;
        for (FileSelectorWindow* w :
             {static_cast<FileSelectorWindow*>(ExploreIn()), static_cast<FileSelectorWindow*>(ExploreOut())})
            if (w->isVisible()) inSelector(w);
    }

    // The operator goes to the file's folder, picks it (or names it) and presses OK.
    static void Choose(FileSelectorWindow* w, const QString& path) {
        const QFileInfo file(path);
        w->ChooseFolder(file.absolutePath());
        if (auto* out = qobject_cast<ExploreOutWindow*>(w)) {
            out->SetTempFileName(file.fileName());
        } else {
            auto* list = w->findChild<QListWidget*>("File1");
            const auto found = list->findItems(file.fileName(), Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << path.toStdString() << " is not listed";
                w->Cancel();
                return;
            }
            list->setCurrentItem(found.first());
        }
        w->findChild<QPushButton*>("cmdOK")->click();
    }
    void ChooseFile(const QString& path) {
        inSelector = [path](FileSelectorWindow* w) { Choose(w, path); };
    }
    void CancelSelector() {
        inSelector = [](FileSelectorWindow* w) { w->findChild<QPushButton*>("cmdCancel")->click(); };
    }

    // The number box offers 1..16 (as after Clear List): the operator chooses `number`, types
    // the three texts, leaves the boxes and presses Add.
    static bool Type(int number, const QString& name, const QString& club = {}, const QString& country = {}) {
        FencerEntry& e = Entry();
        e.ChooseNumber(static_cast<int>(e.Numbers().indexOf(QString::number(number))));
        e.TypeName(name);
        e.LeaveName();
        e.TypeClub(club.isEmpty() ? kClubPlaceholder : club);
        e.LeaveClub();
        e.TypeCountry(country.isEmpty() ? kCountryPlaceholder : country);
        e.LeaveCountry();
        return e.Add();
    }

    static QString DataFile(const QString& name) { return DataFolderPath() + name; }
    static bool DataFileExists(const QString& name) { return QFile::exists(DataFile(name)); }
};

}  // namespace kaq::competition::test
