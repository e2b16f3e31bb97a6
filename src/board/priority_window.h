#pragma once
#include <QWidget>

class QFrame;
class QPushButton;
class QTimer;

namespace kaq::board {

// The priority draw window: pick a side, draw one at random or cancel. Its buttons call the
// draw operations of the engine; it shows the draw's border highlights and holds no state.
class PriorityWindow : public QWidget {
    Q_OBJECT
public:
    explicit PriorityWindow(QWidget* parent = nullptr);

    // Redraws the two border frames from the draw state.
    void Refresh();
    // Brought to the front over the scoreboard with the pointer and focus on the random button.
    void ShowForDraw();
    void HideForDraw();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* pickLeft_;
    QPushButton* pickRight_;
    QPushButton* random_;
    QPushButton* cancel_;
    QFrame* leftBorder_;
    QFrame* rightBorder_;
    QTimer* refresh_;
};

// Creates the window (hidden); the engine shows and hides it through engine::Windows().
void BuildPriorityWindow();
PriorityWindow* ThePriorityWindow();

}  // namespace kaq::board
