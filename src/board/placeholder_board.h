#pragma once
#include <QWidget>

class QLabel;

namespace kaq::board {

// A plain full-screen board that shows the scores and the clock from the shared state until
// the scoreboard layouts take its place. Closing it stops the program's loop.
class PlaceholderBoard : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderBoard(QWidget* parent = nullptr);

    void Refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* scoreLeft_;
    QLabel* scoreRight_;
    QLabel* clock_;
};

// Registers the placeholder as the scoreboard the layout choice creates.
void RegisterPlaceholderBoard();

}  // namespace kaq::board
