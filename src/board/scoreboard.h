#pragma once
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "board/board_widgets.h"
#include "board/layout_geometry.h"
#include "core/vocabulary.h"

class QTimer;
class QUdpSocket;

namespace kaq::board {

// The controls of one half of the board as it stands on the screen: on a flipped board the
// left half shows the right fencer. Names are the left half's; the right half's mirror them.
struct BoardHalf {
    ImageWidget* Lamp = nullptr;            // imgTouchLeft
    ShapeWidget* SBC = nullptr;             // shpLeftSBC
    ShapeWidget* Blocking = nullptr;        // shpLeft_Blocking
    BoardLabel* Name = nullptr;             // lblLeftName
    BoardLabel* Country = nullptr;          // lblLeftCountry
    ImageWidget* Photo = nullptr;           // imgLeftFencer
    ImageWidget* Flag = nullptr;            // imgLeftFlag
    ShapeWidget* FlagFrame = nullptr;       // Shape2 on the left, Shape1 on the right
    ImageWidget* Club = nullptr;            // imgLeftClub
    BoardLabel* ClubName = nullptr;         // lblLeftClubName
    ShapeWidget* Card = nullptr;            // shpCard_Left
    ShapeWidget* Bell = nullptr;            // shpLtBell
    ShapeWidget* Strip = nullptr;           // shpLtStrip
    BoardLabel* Score = nullptr;            // lblScore_Left
    BoardLabel* Match = nullptr;            // lblMatchLeft
    std::array<BoardTextBox*, 4> PCards{};  // txtPcardYLt, txtPcardR1Lt, txtPcardR2Lt, txtPcardBLt
    BoardLabel* PLabel = nullptr;           // lblPleft
    BoardLabel* Priority = nullptr;         // lblPriority_Left
};

// The scoreboard window: one class for all 15 layouts. The board's code reaches its controls
// through the display operations below, the accessors and the board's procedures (fencer
// display, flip, periods, up-next panel, P-card indicators, restacking). Each control also
// carries its name as object name ("lblScore_Left", "Command(3)"), for code outside the board
// that knows the controls by name.
class Scoreboard : public QWidget {
    Q_OBJECT
public:
    explicit Scoreboard(const LayoutSpec& layout, QWidget* parent = nullptr);
    ~Scoreboard() override;

    const LayoutSpec& Layout() const { return layout_; }

    // The controls the board's procedures work on.
    const BoardHalf& LeftHalf() const { return left_; }
    const BoardHalf& RightHalf() const { return right_; }
    BoardButton* CommandButton(int index) const { return command_[index]; }  // Command(0..8)
    BoardButton* FlipButton() const { return cmdFlip_; }
    BoardButton* NonCombatButton() const { return cmdNonCombat_; }  // the P-card button
    ShapeWidget* NonCombatFrame() const { return shpNonCombat_; }   // the band round the clock
    BoardTextBox* ShotClockBox() const { return txtShotClock_; }
    ImageWidget* Logo() const { return imgLogo_; }
    BoardFrame* FormatFrame() const { return frmFormat_; }
    BoardFrame* TeamRoundFrame() const { return frmTeamRound_; }
    BoardLabel* FormatLabel() const { return lblFormat_; }
    BoardLabel* TeamFormatLabel() const { return lblTeamFormat_; }
    const std::array<BoardOption*, 3>& PeriodOptions() const { return optPeriods_; }
    const std::array<ShapeWidget*, 3>& PeriodDots() const { return periodDots_; }
    BoardFrame* UpNextFrame() const { return fraUpNext_; }
    BoardLabel* UpOrNextLabel() const { return lblUporNext_; }
    BoardLabel* UpNextLabel() const { return lblUpNext_; }
    QTimer* OpenUpNextTimer() const { return tmrOpenUpNextFrame_; }
    QTimer* CrawlTimer() const { return tmrCrawl_; }
    QTimer* NextFlasherTimer() const { return tmrNextFlasher_; }
    // The strip announcement's socket (wskBroadcast).
    QUdpSocket* AnnouncementSocket() const { return wskBroadcast_; }

    // A control by name, nullptr for an unknown name: for the tests, which check the controls
    // by the names the layouts give them. The board's own code uses the accessors above.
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
    // Parks the focus on the hidden button, which hands it on to the command selector.
    void FocusNothingButton();
    // Stops the flasher, announcement, crawl and up-next timers (the program is ending).
    void StopTimers();
    // Shows the one highlight frame of the selected command, hides the others.
    void ShowHighlight(int index);

    // Redraws from the shared state.
    void ShowScores();
    void ShowCards();
    void ShowPriorityMarks();
    void ShowClockFromState();
    void ShowClock(const QString& mins, const QString& colon, const QString& secs, unsigned colour);
    void ShowLamps();
    void ShowWeapon(Weapon weapon);
    void ShowSpeaker(bool muted);
    void ShowScoringDisarmed(bool visible);
    void ShowLinkColour(unsigned bgr);
    void Refresh();

    // The pictures the layout carries, drawn in its sizes.
    QPixmap BlankPicture() const { return blank_; }
    QPixmap WeaponPicture(Weapon weapon) const;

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
    static QPixmap TouchLamp(Side side, bool lit);
    void BuildFencerBand();
    void BuildScoresAndClock();
    void BuildPCardsAndPriority();
    void BuildUpNextPanel();
    void BuildCommandBand();
    void BuildFormatFrames();
    void BuildSelectorAndWeapon();
    void BuildPictureButtons();
    void BuildSoundFrame();
    void BuildTimers();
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

    static constexpr int kCommandCount = 9;

    LayoutSpec layout_;
    QHash<QString, QObject*> controls_;
    // The controls the window works on, set once by Build.
    BoardHalf left_, right_;
    ImageWidget* imgLogo_ = nullptr;
    ShapeWidget* shpNonCombat_ = nullptr;
    BoardLabel* lblMins_ = nullptr;
    BoardLabel* lblColon_ = nullptr;
    BoardLabel* lblSecs_ = nullptr;
    BoardLabel* lblScoringDisarmed_ = nullptr;
    BoardFrame* fraUpNext_ = nullptr;
    BoardLabel* lblUporNext_ = nullptr;
    BoardLabel* lblUpNext_ = nullptr;
    BoardTextBox* txtShotClock_ = nullptr;
    std::array<ShapeWidget*, kCommandCount> highlight_{};  // Highlight(0..8)
    std::array<BoardButton*, kCommandCount> command_{};    // Command(0..8)
    BoardFrame* frmFormat_ = nullptr;
    BoardFrame* frmTeamRound_ = nullptr;
    BoardLabel* lblFormat_ = nullptr;
    BoardLabel* lblTeamFormat_ = nullptr;
    std::array<ShapeWidget*, 3> periodDots_{};   // shpP1Dot..shpP3Dot
    std::array<BoardOption*, 3> optPeriods_{};   // optPeriods1..optPeriods3
    std::array<BoardLabel*, 3> periodLabels_{};  // Label1..Label3, the digits over the dots
    BoardSlider* sldCmdSel_ = nullptr;
    BoardButton* cmdNothing_ = nullptr;
    BoardButton* cmdWeaponSelect_ = nullptr;
    BoardButton* cmdFlip_ = nullptr;
    BoardButton* cmdConfig_ = nullptr;
    BoardButton* cmdQuit_ = nullptr;
    ImageWidget* imgSpeaker_ = nullptr;
    BoardButton* cmdNonCombat_ = nullptr;
    BoardSlider* sldSoundVolume_ = nullptr;
    QTimer* tmrBroadcastIP_ = nullptr;
    QUdpSocket* wskBroadcast_ = nullptr;
    QTimer* tmrNextFlasher_ = nullptr;
    QTimer* tmrOpenUpNextFrame_ = nullptr;
    QTimer* tmrCrawl_ = nullptr;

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
