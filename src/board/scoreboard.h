#pragma once
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include "board/board_widgets.h"
#include "board/layout_geometry.h"

class QTimer;

namespace kaq::board {

// The scoreboard window: one class for all 15 layouts. Its controls carry their names as
// object names ("lblScore_Left", "Command(3)"); other code reaches them by name or through the
// display operations below and in the board's procedures (fencer display, flip, periods,
// up-next panel, P-card indicators, restacking).
class Scoreboard : public QWidget {
    Q_OBJECT
public:
    explicit Scoreboard(const LayoutSpec& layout, QWidget* parent = nullptr);
    ~Scoreboard() override;

    const LayoutSpec& Layout() const { return layout_; }
    // A control by name, nullptr for an unknown name.
    QObject* Control(const QString& name) const { return controls_.value(name, nullptr); }
    QStringList ControlNames() const { return controls_.keys(); }
    BoardLabel* Label(const QString& name) const;
    ShapeWidget* Shape(const QString& name) const;
    ImageWidget* Image(const QString& name) const;
    BoardButton* Button(const QString& name) const;
    BoardFrame* Frame(const QString& name) const;
    BoardOption* Option(const QString& name) const;
    BoardSlider* Slider(const QString& name) const;
    QTimer* Timer(const QString& name) const;

    // The command selector: one wheel step, by the sign of the rotation (0 counts forward).
    void MouseWheel(int rotation);
    // Selects Command(value - 1); 0 and 10 are the wrap positions the key poll turns round.
    void SetCommandSelector(int value);
    int CommandSelector() const;
    void FocusCommandSelector();
    // Shows the one highlight frame of the selected command, hides the others.
    void ShowHighlight(int index);

    // Redraws from the shared state.
    void ShowScores();
    void ShowCards();
    void ShowPriorityMarks();
    void ShowClockFromState();
    void ShowClock(const QString& mins, const QString& colon, const QString& secs, unsigned colour);
    void ShowLamps();
    void ShowWeapon(int weapon);
    void ShowSpeaker(bool muted);
    void ShowScoringDisarmed(bool visible);
    void ShowLinkColour(unsigned bgr);
    void Refresh();

    // The pictures the layout carries, drawn in its sizes.
    QPixmap BlankPicture() const { return blank_; }
    QPixmap WeaponPicture(int weapon) const;

    // The up-next panel's crawl state (kept for the window's life).
    bool CrawlOnFollowedBy = false;
    int CrawlPosition = 0;

    bool ScoreboardFocused() const { return focused_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Build();
    void BuildLampBand();
    void BuildFencerBand();
    void BuildScoresAndClock();
    void BuildPCardsAndPriority();
    void BuildUpNextPanel();
    void BuildCommandBand();
    void BuildFormatFrames();
    void BuildSelectorAndWeapon();
    void BuildPictureButtons();
    void BuildSoundFrame();
    void BuildTimersAndSockets();
    ShapeWidget* AddShape(const QString& name, ShapeWidget::Kind kind, unsigned border, int width, bool filled,
                          unsigned fill, QWidget* parent);
    BoardLabel* AddLabel(const QString& name, const QString& text, const char* family, unsigned fore, unsigned back,
                         bool transparent, Qt::Alignment align, QWidget* parent, bool italic = false);
    ImageWidget* AddImage(const QString& name, const QPixmap& picture, QWidget* parent);
    QTimer* AddTimer(const QString& name, int interval, bool on, QObject* parent);
    void Connect();
    void Register(QObject* control, const QString& name);
    void Place(QWidget* widget, const QString& name, QWidget* parent);
    QFont FontFor(const char* family, const QString& name, bool bold = true, bool italic = false) const;
    void KeyTyped(QKeyEvent* event);
    void CommandDown(int index, Qt::MouseButton button);
    void PeriodDown(int number, Qt::MouseButton button);
    void PCardClick(bool left);

    LayoutSpec layout_;
    QHash<QString, QObject*> controls_;
    QPixmap blank_;
    QPixmap weapons_[3];
    QPixmap speaker_, speakerMuted_;
    bool focused_ = false;
};

// The scoreboard in use (nullptr before one is made).
Scoreboard* CurrentBoard();
void SetCurrentBoard(Scoreboard* board);

// Runs `fn` on the scoreboard in use; nothing before one is made.
template <typename Fn>
void OnCurrentBoard(Fn fn) {
    if (Scoreboard* b = CurrentBoard()) fn(*b);
}

// A scoreboard of the named layout, or nullptr for a name that is not a layout.
Scoreboard* CreateScoreboard(const QString& layoutName, QWidget* parent = nullptr);

}  // namespace kaq::board
