#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The pause between the matches of a best-of-3 DE bout: the match rows (correctable), the wins
// counted from them, the one-minute rest or the decided bout, Next Bout and Undo.
//
// BestOf3Scores and BestOf3WinsLeft/Right keep the un-flipped sides; everything this class
// shows (boxes, win counts, names) follows the board as displayed.
namespace kaq::engine {

struct PauseView {
    int RowsShown = 0;                              // rows 0 .. RowsShown - 1 are visible
    std::array<QString, 3> BoxLeft{"0", "0", "0"};  // txtBoutLeft(r): the fencer shown on the left
    std::array<QString, 3> BoxRight{"0", "0", "0"};
    QString LeftWins = "0";  // lblLeftWins, lblRightWins
    QString RightWins = "0";
    QString LeftName;  // lblLeftName, lblRightName
    QString RightName;
    QString Title = "Next:";
    bool Decided = false;  // lblWinner and lblWinnerName instead of the rest
    QString WinnerName;
    QString CancelCaption = "Cancel Rest: Go to next bout";
    bool CancelRed = false;    // cmdCancelRest back colour &H2020FF, else button face
    bool UndoRed = true;       // cmdUndo likewise
    QString Countdown = "60";  // lblSecondsGoneBy
};

inline constexpr unsigned kPauseRed = 0x2020FF;

class BestOf3Pause {
public:
    const PauseView& View() const { return view_; }
    int SecondsGoneBy() const { return secondsGoneBy_; }
    bool Counting() const { return counting_; }
    bool IsOpen() const;

    // The window became the active window: names as the board shows them, rows and wins
    // recomputed; only the first activation of a pause starts the rest from 60.
    void Activate(const QString& shownLeftName, const QString& shownRightName, std::int64_t nowMs);
    // Rebuilds the rows from BestOf3Scores and recounts the wins.
    void Recalc(std::int64_t nowMs);
    // Recounts the wins and puts the window into the rest or the decided state; asks which
    // fencer won a tied row that carries no decision.
    void CalcWins(std::int64_t nowMs);
    // A corrected score committed in the box of `row` on the side shown left or right. Empty
    // text counts as 0; text that is not a whole number 0..99 is refused (false, nothing
    // changes).
    bool CommitBox(int row, bool shownLeft, const QString& text, std::int64_t nowMs);
    // The one-second timer's service; late ticks make up the seconds that have passed.
    void Tick(std::int64_t nowMs);
    // "Cancel Rest" / "Next Bout".
    void CancelRest();
    // Back into the match that has just ended.
    void Undo();
    // A typed character: Esc is Undo; N or G is Next Bout once decided, else Undo. True when
    // the key was used (it is then swallowed).
    bool KeyPress(QChar ch);

    // Back to the state after loading (tests).
    void Forget();

private:
    bool CountOnce(std::int64_t nowMs);
    void SetCounting(bool on, std::int64_t nowMs);
    void ShowWins();
    // Leaving the pause; `countdownEnded` tells the network remotes the rest is over.
    void Close(bool countdownEnded);

    PauseView view_;
    int secondsGoneBy_ = 0;
    bool counting_ = false;
    std::int64_t anchorMs_ = 0;
    int anchorSecs_ = 0;
    bool asking_ = false;
    int generation_ = 0;  // raised whenever the pause is left
};

BestOf3Pause& ThePause();

}  // namespace kaq::engine
