#include "board/board_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "board/colour.h"

namespace kaq::board {
namespace {

QPixmap Black(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    return pm;
}

}  // namespace

QPixmap LampPicture(LampLook look) {
    QPixmap pm = Black({150, 120});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor centre, edge;
    switch (look) {
    case LampLook::Unlit: centre = QColor(24, 24, 24); edge = Qt::black; break;
    case LampLook::LeftTouch: centre = QColor(255, 90, 70); edge = QColor(170, 0, 0); break;
    case LampLook::RightTouch: centre = QColor(120, 255, 120); edge = QColor(0, 150, 0); break;
    case LampLook::OffTarget: centre = Qt::white; edge = BgrColour(kGrey); break;
    }
    QRadialGradient glow(QPointF(75, 60), 95);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    p.setPen(QPen(BgrColour(0x808080), 3));
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(6, 6, 138, 108), 14, 14);
    if (look == LampLook::Unlit) {
        p.setPen(QPen(BgrColour(0x323232), 1));
        for (int y = 18; y < 110; y += 12) p.drawLine(12, y, 138, y);
        p.setPen(QPen(BgrColour(0x666666), 2));
        p.drawArc(QRectF(14, 12, 122, 96), 100 * 16, 60 * 16);
    }
    return pm;
}

QPixmap LogoPicture() {
    QPixmap pm = Black({441, 221});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(40, 90, 230);
    p.setPen(QPen(blue, 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(20, 20, 401, 181));
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(120);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(pm.rect(), Qt::AlignCenter, "KAQ");
    return pm;
}

QPixmap SpeakerPicture(bool muted) {
    QPixmap pm = Black({201, 248});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(150, 150, 150);
    QPainterPath body;
    body.moveTo(20, 90);
    body.lineTo(70, 90);
    body.lineTo(125, 40);
    body.lineTo(125, 208);
    body.lineTo(70, 158);
    body.lineTo(20, 158);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawPath(body);
    if (muted) {
        p.setPen(QPen(QColor(220, 40, 40), 14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(140, 90, 190, 158);
        p.drawLine(190, 90, 140, 158);
    } else {
        p.setPen(QPen(grey, 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(95, 84, 60, 80), -50 * 16, 100 * 16);
        p.drawArc(QRectF(85, 59, 100, 130), -50 * 16, 100 * 16);
    }
    return pm;
}

QPixmap PlaceholderPhoto() {
    QPixmap pm = Black({64, 64});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 70));
    p.drawEllipse(QRectF(20, 8, 24, 26));
    p.drawRoundedRect(QRectF(10, 36, 44, 28), 12, 12);
    return pm;
}

QPixmap BlankPicture(int side) { return Black({side, side}); }

QPixmap WeaponPicture(int weapon, QSize size) {
    QPixmap pm = Black(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double mid = h * 0.55;
    const QColor light(225, 225, 225);
    // Blade from the guard to the point, thin for foil and épée, a wider flat for the sabre.
    p.setPen(QPen(light, std::max(1.0, h * (weapon == 2 ? 0.10 : 0.06))));
    p.drawLine(QPointF(w * 0.30, mid), QPointF(w * 0.97, weapon == 2 ? mid - h * 0.12 : mid));
    p.setPen(QPen(light, std::max(1.0, h * 0.08)));
    p.setBrush(light);
    if (weapon == 0) {
        p.drawEllipse(QPointF(w * 0.27, mid), w * 0.025, h * 0.26);     // small guard, side view
    } else if (weapon == 1) {
        p.drawChord(QRectF(w * 0.22, mid - h * 0.42, w * 0.10, h * 0.84), 90 * 16, 180 * 16);  // deep bell
    } else {
        p.setBrush(Qt::NoBrush);
        QPainterPath guard;                                               // knuckle bow
        guard.moveTo(w * 0.30, mid - h * 0.32);
        guard.quadTo(w * 0.12, mid - h * 0.10, w * 0.06, mid + h * 0.30);
        p.drawPath(guard);
        p.drawLine(QPointF(w * 0.30, mid - h * 0.32), QPointF(w * 0.30, mid + h * 0.30));
    }
    // Grip and pommel.
    p.setPen(QPen(light, std::max(1.0, h * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.06, mid), QPointF(w * 0.24, mid));
    return pm;
}

QPixmap FlipPicture(int side) {
    QPixmap pm = Black({side, side});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    p.setPen(QPen(QColor(210, 210, 210), std::max(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.15, s * 0.33), QPointF(s * 0.85, s * 0.33));
    p.drawLine(QPointF(s * 0.85, s * 0.33), QPointF(s * 0.68, s * 0.18));
    p.drawLine(QPointF(s * 0.85, s * 0.67), QPointF(s * 0.15, s * 0.67));
    p.drawLine(QPointF(s * 0.15, s * 0.67), QPointF(s * 0.32, s * 0.82));
    return pm;
}

QPixmap ConfigPicture(int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange = BgrColour(kOrange);
    const QPointF c(side / 2.0, side / 2.0);
    p.setPen(QPen(orange, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * side * 0.28,
                   c + QPointF(std::cos(a), std::sin(a)) * side * 0.47);
    }
    p.setBrush(orange);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, side * 0.32, side * 0.32);
    p.setBrush(Qt::black);
    p.drawEllipse(c, side * 0.13, side * 0.13);
    return pm;
}

QPixmap QuitPicture(int side) {
    QPixmap pm = Black({side, side});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    p.setPen(QPen(QColor(170, 170, 170), std::max(1.5, s / 10), Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(s * 0.2, s * 0.22, s * 0.6, s * 0.6), 120 * 16, 300 * 16);
    p.drawLine(QPointF(s / 2, s * 0.14), QPointF(s / 2, s * 0.5));
    return pm;
}

}  // namespace kaq::board
