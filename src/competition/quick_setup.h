#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "core/vocabulary.h"
#include "settings/competition_format.h"

// Quick set-up (frmQuickSetup, "Quick Setup"): starts a pool, a DE tableau of 8 or a team match
// of 2 to 8 placeholder competitors in a few presses, erasing what was in progress. The format
// is the configuration's (CompetitionFormat); "Change Type" steps it round. Done puts the
// competition on the strip through the one operation (strip_competition.h). The window
// (QuickSetupWindow) shows this state and forwards its buttons here.
namespace kaq::competition {

inline constexpr int kFewestFencers = 2;
inline constexpr int kMostFencers = 8;
inline constexpr int kFewestTeamFencers = 6;

// The display name of placeholder competitor k (1..8): "One" .. "Eight".
QString PlaceholderName(int k);

class QuickSetup : public QObject {
    Q_OBJECT
public:
    bool Visible() const { return visible_; }
    // lblChooseNum: the number of competitors Done sets up.
    QString ChooseNum = QStringLiteral("8");
    // cmd2 .. cmd8 enabled.
    std::array<bool, kMostFencers - kFewestFencers + 1> CountEnabled{true, true, true, true, true, true, true};
    bool CountButtonEnabled(int count) const { return CountEnabled[count - kFewestFencers]; }
    // cmdChangeType's caption: the format's name.
    QString ChangeTypeCaption = QStringLiteral("Pool");
    int ChosenCount() const { return chosenCount_; }
    bool TypeChanged() const { return typeChanged_; }
    QString Focused() const { return focused_; }

    // Opened by the configuration's "Quick Setup", and each time it comes to the front.
    void Show();
    void Activate();
    // cmd2 .. cmd8.
    void CountClicked(int count);
    // The next format: Pool, DE 3 periods, DE 2 periods, DE best of 3, DE youth 10, team relay,
    // team best 5 of 9, Pool again.
    void ChangeTypeClicked();
    // Keeps an undo copy, erases the competition and sets up the chosen one.
    void DoneClicked();
    // Closes without setting anything up; a competition that was running goes on.
    void CancelClicked();

    void Reset();

signals:
    void changed();
    void showRequested();
    void hideRequested();
    void focusRequested(const QString& control);

private:
    void Focus(const QString& control);
    void Close();

    bool visible_ = false;
    int chosenCount_ = 0;
    bool typeChanged_ = false;
    QString focused_;
    CompetitionMode modeAtOpen_ = CompetitionMode::SingleBout;
    FormatOptions formatAtOpen_;
};

QuickSetup& TheQuickSetup();

}  // namespace kaq::competition
