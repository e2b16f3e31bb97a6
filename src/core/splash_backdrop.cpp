/*
 * Draws the splash picture, keeps a black window behind the program's other windows and runs the
 * shrinking splash on it. Place sizes the backdrop and both picture labels, Start sets the two
 * timers going, each animation tick swaps the labels at a smaller scale, and Finish hides them.
 * Positions are worked out in twips and turned into pixels only when a geometry is set. While the
 * animation runs, its ticks raise the backdrop against the backdrop's own habit of lowering
 * itself.
 */
#include "core/splash_backdrop.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "core/layout_choice.h"
#include "core/protocol_time.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

constexpr int kSplashPixelsWide = 441;
constexpr int kSplashPixelsHigh = 221;

// Twips to whole pixels for the window system; halves go to the even neighbour as the
// scale's own rounding does.
int Px(double twips) {
    // In the default rounding mode 2.5 pixels becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(twips / platform::kTwipsPerPixel));
}

// A blade from guard to point, as a thin tapering line.
void DrawBlade(QPainter& p, QPointF guard, QPointF tip) {
    // The taper is two strokes: 4 pixels wide from the guard to the midpoint, 2 from there to the
    // tip. The guard's disc is drawn last so that it covers the blade's blunt start.
    QPen pen(QColor(0xD8, 0xE4, 0xF0), 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(guard, (guard + tip) / 2);
    pen.setWidthF(2);
    p.setPen(pen);
    p.drawLine((guard + tip) / 2, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x90, 0xE0));
    p.drawEllipse(guard, 9, 9);
}

}  // namespace

QPixmap SplashPicture() {
    QImage image(kSplashPixelsWide, kSplashPixelsHigh, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, kSplashPixelsHigh);
    band.setColorAt(0, QColor(0x06, 0x12, 0x38));
    band.setColorAt(1, QColor(0x00, 0x00, 0x00));
    p.setPen(QPen(QColor(0x30, 0x70, 0xD0), 3));
    p.setBrush(band);
    p.drawRoundedRect(QRectF(4, 4, kSplashPixelsWide - 8, kSplashPixelsHigh - 8), 18, 18);

    // Two crossed blades behind the name.
    DrawBlade(p, {70, 190}, {370, 40});
    // The mirror image of the first blade: both have their midpoint at (220, 115), so they cross
    // where the strokes change width.
    DrawBlade(p, {370, 190}, {70, 40});

    QFont name(QStringLiteral("Arial"));
    name.setPixelSize(96);
    name.setBold(true);
    QPainterPath text;
    text.addText(0, 0, name, QStringLiteral("KAQ"));
    const QRectF box = text.boundingRect();
    // The text was laid out from a baseline at the origin, so its real bounding box is measured
    // and shifted until its centre lies at (220.5, 112).
    text.translate(kSplashPixelsWide / 2.0 - box.center().x(), 112 - box.center().y());
    // The outline goes first and the fill over it. The fill hides the inner half of the 6-pixel
    // stroke, leaving an edge about 3 pixels wide around the letters.
    p.setPen(QPen(QColor(0x10, 0x30, 0x80), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xF4, 0xFF));
    p.drawPath(text);

    QFont line(QStringLiteral("Arial"));
    line.setPixelSize(18);
    p.setFont(line);
    p.setPen(QColor(0x90, 0xB8, 0xF0));
    p.drawText(QRect(0, 168, kSplashPixelsWide, 30), Qt::AlignCenter, QStringLiteral("Fencing Scoring"));
    p.end();
    return QPixmap::fromImage(image);
}

Backdrop::Backdrop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmBackground"));
    setWindowTitle(QStringLiteral(" "));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const QPixmap picture = SplashPicture();
    const auto makeSplash = [&](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setPixmap(picture);
        label->resize(picture.size());
        return label;
    };
    imgSplash1_ = makeSplash("imgSplash1");
    imgSplash2_ = makeSplash("imgSplash2");

    // Repeats for the backdrop's whole life. If it fires during the splash, the next animation
    // tick brings the window up again.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(5000);
    connect(timer1_, &QTimer::timeout, this, &Backdrop::SendToBack);
    timer1_->start();
}

void Backdrop::SendToBack() {
    lower();
}

bool Backdrop::event(QEvent* event) {
    // The base class handles the event first; the window is lowered after that, so showing or
    // activating it does not leave it in front.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) SendToBack();
    return handled;
}

void Backdrop::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    SendToBack();
}

void Backdrop::closeEvent(QCloseEvent* event) {
    // It is part of the screen for the whole run; only the program's end removes it.
    event->ignore();
}

// Owned by the backdrop and deleted with it. The timers are only set up here; nothing runs until
// Start.
Splash::Splash(Backdrop* backdrop) : QObject(backdrop), backdrop_(backdrop) {
    ani_ = new QTimer(this);
    ani_->setObjectName(QStringLiteral("tmrSplash_ani"));
    ani_->setInterval(20);
    connect(ani_, &QTimer::timeout, this, &Splash::AnimationTick);
    limit_ = new QTimer(this);
    limit_->setObjectName(QStringLiteral("tmrSplash"));
    limit_->setInterval(static_cast<int>(ProtocolMs(3000)));
    // Only the wait ends at the limit: the shrinking runs on until its own end. Precise, as a
    // coarse timer may end the wait up to 150 ms early.
    limit_->setSingleShot(true);
    limit_->setTimerType(Qt::PreciseTimer);
}

QRect Splash::PixelRect(double left, double top, double width, double height) const {
    return {Px(left), Px(top), Px(width), Px(height)};
}

void Splash::Place(const WorkAreaTwips& work) {
    // Taken from the picture and not from the label, whose size changes with every zoom.
    const QSize supplied = backdrop_->Splash1()->pixmap().size();
    splashWidth_ = platform::PixelsToTwips(supplied.width());
    splashHeight_ = platform::PixelsToTwips(supplied.height());
    work_ = work;
    zoom_ = SplashFitZoom(work.Width, work.Height, splashWidth_, splashHeight_);
    ticks_ = 0;

    backdrop_->setGeometry(PixelRect(work.Left, work.Top, work.Width, work.Height));
    backdrop_->Splash1()->move(0, 0);
    // Makes the picture stretch with its label; otherwise setGeometry would only change the frame
    // around a picture of fixed size.
    backdrop_->Splash1()->setScaledContents(true);
    backdrop_->Splash2()->setScaledContents(true);
    // Both labels start visible, which fixes the turn order: the first zoom hides and sizes copy
    // one, the second shows it and sizes copy two. Both then have the fitted scale.
    backdrop_->Splash1()->show();
    backdrop_->Splash2()->show();
    // Twice: the first prepares one copy at the fitted scale, the second shows it.
    zoom(zoom_);
    zoom(zoom_);
    onShow_ = true;
    backdrop_->show();
}

void Splash::zoom(float scale) {
    QLabel* one = backdrop_->Splash1();
    QLabel* two = backdrop_->Splash2();
    QLabel* prepare;
    // Asks whether the label would show if the backdrop did, so the turns also work in Place,
    // before the backdrop is on the screen.
    if (one->isVisibleTo(backdrop_)) {
        two->setVisible(true);
        one->setVisible(false);
        prepare = one;
    } else {
        two->setVisible(false);
        one->setVisible(true);
        prepare = two;
    }
    const double width = std::nearbyint(static_cast<double>(scale) * splashWidth_);
    const double height = std::nearbyint(static_cast<double>(scale) * splashHeight_);
    // Relative to the backdrop, so the work area's own left and top are not added. With a work
    // width of 1000 and a picture width of 800 the left edge is at 100.
    prepare->setGeometry(PixelRect((work_.Width - width) / 2, (work_.Height - height) / 2, width, height));
}

void Splash::Start() {
    // Once finished (at its end or at the wait's limit) the splash is not shown again.
    if (!onShow_ || zoom_ < kSplashEndZoom) return;
    ani_->start();
    limit_->start();
}

bool Splash::Running() const {
    return limit_->isActive();
}

// The screen runs one step behind the scale. From a fitted scale of 1, the first tick still shows
// 1 and prepares 0.95; the second shows 0.95 and prepares 0.9025.
void Splash::AnimationTick() {
    ++ticks_;
    backdrop_->raise();
    zoom_ = NextSplashZoom(zoom_);
    zoom(zoom_);
    if (zoom_ < kSplashEndZoom) {
        ani_->stop();
        // Stopping the limit as well makes Running false at once, so a waiting caller need not sit
        // out the remaining time.
        limit_->stop();
    }
}

void Splash::Finish() {
    // The animation has to stop first: a further tick would raise the backdrop and make one of the
    // hidden pictures visible again. With onShow_ cleared, Start does nothing until Place is
    // called again.
    ani_->stop();
    limit_->stop();
    backdrop_->Splash1()->hide();
    backdrop_->Splash2()->hide();
    backdrop_->SendToBack();
    onShow_ = false;
}

}  // namespace kaq
