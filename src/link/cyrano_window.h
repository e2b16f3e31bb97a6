#pragma once
#include <QWidget>

class QLabel;
class QPlainTextEdit;

// frmCyrano ("Cyrano"), the traffic monitor: the last message sent to the tournament software,
// the last one taken from it, the server the link answers, and how many datagrams were dropped.
// It shows without taking the focus, top-most and centred at the top of the scoreboard's screen.
namespace kaq::link {

class CyranoLink;

class CyranoWindow : public QWidget {
    Q_OBJECT
public:
    explicit CyranoWindow(CyranoLink& link, QWidget* parent = nullptr);

    // Reads the link's monitor boxes and counts.
    void Refresh();
    // Brings the window up over the scoreboard without taking the focus.
    void Present();

private:
    CyranoLink& link_;
    QPlainTextEdit* txtToFT_ = nullptr;
    QPlainTextEdit* txtFromFT_ = nullptr;
    QLabel* lblServer_ = nullptr;
    QLabel* lblDropped_ = nullptr;
};

// The program's monitor window, made (hidden) the first time the link's traffic changes.
void FollowTraffic(CyranoLink& link);
CyranoWindow* TrafficWindow();
// Brings the monitor up (made the first time), showing the link's traffic as it is now.
void ShowTrafficWindow(CyranoLink& link);

}  // namespace kaq::link
