/*
 * Declares a window that holds no match data: it keeps a reference to the match, pointers to its
 * controls and two small pieces of state for mirroring. The match drives it through the three
 * TeamSheetView methods, and the protected overrides catch the keys, clicks and focus changes that
 * plain signals don't cover.
 */
#pragma once
#include <array>

#include "core/dialog.h"
#include "elimination/team_match.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kaq::elimination {

// The team sheet window ("Team Round"): a mirror of TeamMatch's model whose controls carry the
// sheet's names (NameA(0), txtTeamAScore, lstOrderTeamBouts, cmdDone ...) and hand the
// operator's clicks, edits, double-clicks and keys to the match.
class TeamSheetWindow final : public KaqDialog, public TeamSheetView {
    Q_OBJECT
public:
    explicit TeamSheetWindow(TeamMatch& match, QWidget* parent = nullptr);
    ~TeamSheetWindow() override;

    void Mirror() override;
    void ShowSheet() override;
    void HideSheet() override;

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Qt's parent widgets own these controls, so the pointers are never deleted here.
    struct TeamControls {
        QGroupBox* frame = nullptr;
        QLineEdit* score = nullptr;
        QLineEdit* up = nullptr;
        QLineEdit* next = nullptr;
        std::array<QLineEdit*, 4> names{};
        std::array<QLabel*, 3> numbers{};
        QPushButton* sub = nullptr;
    };
    void BuildTeam(Team team);
    void BuildMiddle();
    void BuildButtons();
    void MirrorTeam(Team team);
    void ApplyFocus();
    Team TeamOf(const QObject* object) const;

    TeamMatch& match_;
    // True only while Mirror runs; handlers that see it set ignore the change.
    bool mirroring_ = false;
    // The last FocusRequest acted on. Starting at 0, it makes a model whose number is still 0 ask
    // for nothing.
    int focusApplied_ = 0;
    // Fixed to the team, not to the side of the window its frame is on.
    TeamControls a_, b_;
    QLabel* round_ = nullptr;
    QLabel* roundPair_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* format_ = nullptr;
    QLabel* all9_ = nullptr;
    QLabel* ref_ = nullptr;
    QLabel* refName_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* startTime_ = nullptr;
    QCheckBox* noLimit_ = nullptr;
    QPushButton* switchSides_ = nullptr;
    QPushButton* switchNumbers_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* finalize_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* undo_ = nullptr;
};

}  // namespace kaq::elimination
