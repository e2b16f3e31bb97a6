#pragma once
#include <QPixmap>
#include <QWidget>

#include "core/common_services.h"

class QLabel;
class QTimer;

namespace kaq {

// The splash picture, 441 x 221 pixels, drawn here.
QPixmap SplashPicture();

// The backdrop (frmBackground): a black window over the desktop work area that shows the
// splash at start-up and afterwards stays behind every other window of the program, hiding
// the desktop. It sends itself to the back when shown, when clicked and every 5 s, and never
// takes the keyboard from the board.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop();

    QLabel* Splash1() const { return imgSplash1_; }
    QLabel* Splash2() const { return imgSplash2_; }
    void SendToBack();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* imgSplash1_;
    QLabel* imgSplash2_;
    QTimer* timer1_;
};

// The splash on the backdrop: first fitted to the work area and centred, then, once started,
// shrinking 5 % every 20 ms towards the centre. Two copies of the picture take turns, so the
// one on the screen is never resized while it shows.
class Splash : public QObject {
    Q_OBJECT
public:
    explicit Splash(Backdrop* backdrop);

    // Covers the work area with the backdrop, fits the splash in it and shows it.
    void Place(const WorkAreaTwips& work);
    // Shows the picture prepared by the previous call and prepares the other one at `zoom`.
    void zoom(float zoom);
    // Starts the shrinking and its 3 s limit (as ProtocolMs gives it, core/protocol_time.h); a splash
    // that has already shrunk away stays so.
    void Start();
    // True until the scale falls below the end or 3 s have passed, whichever comes first.
    bool Running() const;
    // From Place until Finish: the pictures are on the backdrop.
    bool OnShow() const { return onShow_; }
    // The splash has done its part: both pictures hidden, the backdrop to the back.
    void Finish();

    // One 20 ms step of the shrinking: the backdrop to the front, the scale 5 % smaller;
    // below the end scale the shrinking stops and so does the wait.
    void AnimationTick();

    float Zoom() const { return zoom_; }
    int Ticks() const { return ticks_; }
    QTimer* AnimationTimer() const { return ani_; }
    QTimer* LimitTimer() const { return limit_; }

private:
    QRect PixelRect(double left, double top, double width, double height) const;

    Backdrop* backdrop_;
    QTimer* ani_;    // tmrSplash_ani
    QTimer* limit_;  // tmrSplash
    WorkAreaTwips work_;
    int splashWidth_ = 0;  // twips
    int splashHeight_ = 0;
    float zoom_ = 1.0f;
    int ticks_ = 0;
    bool onShow_ = false;
};

}  // namespace kaq
