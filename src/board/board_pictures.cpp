/*
 * Paints the board's artwork with QPainter instead of loading image files; each function returns a
 * finished pixmap and keeps nothing between calls. The lamps, logo, speaker and placeholder use
 * fixed pixel coordinates for one size, while the weapon, flip, settings and quit pictures work in
 * fractions of the size asked for and put a floor under their pen widths so small versions stay
 * visible. TargetLampPicture paints on top of what LampPicture returns. Pixmaps need a running
 * QApplication, so nothing here may be called before main has created it.
 */
#include "board/board_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "board/colour.h"

namespace kaq::board {
namespace {

// A new QPixmap holds undefined pixels until it is filled, so the fill must come before any
// painting.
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
    case LampLook::Unlit:
        centre = QColor(24, 24, 24);
        edge = Qt::black;
        break;
    case LampLook::LeftTouch:
        centre = QColor(255, 90, 70);
        edge = QColor(170, 0, 0);
        break;
    case LampLook::RightTouch:
        centre = QColor(120, 255, 120);
        edge = QColor(0, 150, 0);
        break;
    case LampLook::OffTarget:
        centre = Qt::white;
        edge = BgrColour(kGrey);
        break;
    }
    // The radius of 95 is larger than the roughly 88 pixels from the middle to a corner of the
    // lamp's rectangle, so the colour is still blending towards the edge colour at the rim and no
    // flat band appears.
    QRadialGradient glow(QPointF(75, 60), 95);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    p.setPen(QPen(BgrColour(0x808080), 3));
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(6, 6, 138, 108), 14, 14);
    if (look == LampLook::Unlit) {
        p.setPen(QPen(BgrColour(0x323232), 1));
        // Eight faint lines, at y = 18, 30 and so on to 102, give the dark lamp a ribbed glass
        // look.
        for (int y = 18; y < 110; y += 12) p.drawLine(12, y, 138, y);
        p.setPen(QPen(BgrColour(0x666666), 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // highlight runs from 100 to 160 degrees, at the upper left.
        p.drawArc(QRectF(14, 12, 122, 96), 100 * 16, 60 * 16);
    }
    return pm;
}

// An unlit lamp looks the same for both sides until its triangle is added, which is then a hollow
// grey outline instead of solid white.
QPixmap TargetLampPicture(Side side, bool lit, bool triangles) {
    QPixmap pm = LampPicture(lit ? (side == Side::Left ? LampLook::LeftTouch : LampLook::RightTouch) : LampLook::Unlit);
    if (!triangles) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Beside the lamp's middle, on the side that faces the other fencer, pointing there.
    const bool pointsRight = side == Side::Left;
    // The two sides mirror each other about the middle of the 150-pixel width: 150 - 112 = 38 and
    // 150 - 136 = 14. Change them in pairs.
    const qreal base = pointsRight ? 112 : 38;
    const qreal tip = pointsRight ? 136 : 14;
    QPainterPath triangle;
    triangle.moveTo(base, 42);
    triangle.lineTo(tip, 60);
    triangle.lineTo(base, 78);
    triangle.closeSubpath();
    if (lit) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
    } else {
        p.setPen(QPen(BgrColour(0x808080), 2));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(triangle);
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
    // A size in pixels keeps the letters in proportion to the ellipse whatever the screen's
    // resolution.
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
        // Both sound waves span -50 to +50 degrees, so they open to the right, and both are
        // centred on y = 124, the middle of the speaker body.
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

QPixmap BlankPicture(int side) {
    return Black({side, side});
}

// Any weapon other than foil or épée takes the last branch and is drawn as a sabre.
QPixmap WeaponPicture(Weapon weapon, QSize size) {
    QPixmap pm = Black(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // Drawn in fractions of the picture: handle on the left, point to the right.
    auto at = [w, h](double x, double y) { return QPointF(x * w, y * h); };
    const QColor blade(228, 228, 232), guard(190, 192, 198), grip(120, 104, 88), dark(60, 60, 60);
    p.setPen(Qt::NoPen);

    // Pommel and grip, the same on all three.
    p.setBrush(guard);
    p.drawEllipse(at(0.035, 0.5), w * 0.022, h * 0.13);
    p.setBrush(grip);
    p.drawRoundedRect(QRectF(at(0.05, 0.41), at(0.205, 0.59)), h * 0.05, h * 0.05);
    p.setPen(QPen(dark, std::max(1.0, w * 0.004)));
    // Five slanted strokes, starting at x = 0.075 and ending with the one at 0.195, mark the
    // binding on the grip.
    for (double x = 0.075; x < 0.2; x += 0.03) p.drawLine(at(x, 0.42), at(x + 0.012, 0.58));
    p.setPen(Qt::NoPen);

    // A guard seen from the side: a dome whose rounded back faces the point, lit from above.
    auto cup = [&](double x, double depth, double half) {
        QPainterPath dome;
        // The full ellipse is cut by a rectangle that starts at its centre line, leaving the half
        // towards the point. The dome therefore ends at x + depth: 0.243 for the foil and 0.265
        // for the épée. Their blades start at 0.24 and 0.26, just inside it, so no gap shows
        // between guard and blade.
        dome.addEllipse(at(x, 0.5), w * depth, h * half);
        QPainterPath front;
        front.addRect(QRectF(at(x, 0.0), at(1.0, 1.0)));
        QLinearGradient shade(at(x, 0.5 - half), at(x, 0.5 + half));
        shade.setColorAt(0.0, QColor(235, 236, 240));
        shade.setColorAt(0.45, guard);
        shade.setColorAt(1.0, QColor(110, 112, 118));
        p.setBrush(shade);
        p.drawPath(dome.intersected(front));
    };

    if (weapon == Weapon::Foil) {
        // Foil: a small shallow guard, a slender square blade and the button on its point.
        cup(0.215, 0.028, 0.27);
        QPolygonF b;
        b << at(0.24, 0.465) << at(0.955, 0.49) << at(0.955, 0.51) << at(0.24, 0.535);
        p.setBrush(blade);
        p.drawPolygon(b);
        // Both radii come from the height, so the button stays round whatever the picture's
        // proportions.
        p.drawEllipse(at(0.962, 0.5), h * 0.06, h * 0.06);
    } else if (weapon == Weapon::Epee) {
        // Épée: a large deep bell, a stiff triangular blade and the point's barrel.
        cup(0.2, 0.065, 0.46);
        QPolygonF b;
        b << at(0.26, 0.45) << at(0.95, 0.485) << at(0.95, 0.515) << at(0.26, 0.55);
        p.setBrush(blade);
        p.drawPolygon(b);
        p.setPen(QPen(QColor(150, 150, 155), std::max(1.0, h * 0.02)));
        p.drawLine(at(0.3, 0.5), at(0.9, 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(guard);
        p.drawRect(QRectF(at(0.945, 0.44), at(0.985, 0.56)));
    } else {
        // Sabre: the guard sweeps round under the hand to the pommel; a wide flat blade.
        QPolygonF plate;
        plate << at(0.215, 0.28) << at(0.245, 0.36) << at(0.25, 0.7) << at(0.235, 0.93) << at(0.205, 0.93);
        p.setBrush(guard);
        p.drawPolygon(plate);
        QPainterPath bow;
        bow.moveTo(at(0.225, 0.9));
        // The bow ends at (0.035, 0.62), just inside the lower edge of the pommel, whose centre is
        // at 0.5 with a half-height of 0.13. A control point at 1.02 lies below the picture, but
        // the curve itself turns at about 0.96.
        bow.cubicTo(at(0.16, 1.02), at(0.07, 0.98), at(0.035, 0.62));
        p.setPen(QPen(guard, std::max(1.5, h * 0.09), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bow);
        p.setPen(Qt::NoPen);
        QPolygonF b;
        b << at(0.25, 0.43) << at(0.93, 0.47) << at(0.975, 0.5) << at(0.93, 0.53) << at(0.25, 0.58);
        p.setBrush(blade);
        p.drawPolygon(b);
    }
    return pm;
}

QPixmap FlipPicture(int side) {
    QPixmap pm = Black({side, side});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    // The pen is a fourteenth of the side, 2 pixels at 28, and stays at 1.5 for sides below 21.
    p.setPen(QPen(QColor(210, 210, 210), std::max(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.15, s * 0.33), QPointF(s * 0.85, s * 0.33));
    p.drawLine(QPointF(s * 0.85, s * 0.33), QPointF(s * 0.68, s * 0.18));
    p.drawLine(QPointF(s * 0.85, s * 0.67), QPointF(s * 0.15, s * 0.67));
    p.drawLine(QPointF(s * 0.15, s * 0.67), QPointF(s * 0.32, s * 0.82));
    return pm;
}

QPixmap ConfigPicture(int side) {
    QPixmap pm(side, side);
    // Unlike the other pictures this one has a transparent ground, so the button's own colour
    // shows around the gear.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange = BgrColour(kOrange);
    const QPointF c(side / 2.0, side / 2.0);
    // Flat caps end each tooth exactly at 0.47 of the side. Round caps would add half the pen
    // width, about 0.07, and run past the picture's edge at 0.5.
    p.setPen(QPen(orange, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * side * 0.28,
                   c + QPointF(std::cos(a), std::sin(a)) * side * 0.47);
    }
    p.setBrush(orange);
    p.setPen(Qt::NoPen);
    // Painted after the teeth, the disc of radius 0.32 covers their inner ends, which start at
    // 0.28.
    p.drawEllipse(c, side * 0.32, side * 0.32);
    // The hub is painted black rather than cut out, so it stays black on any background.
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
    // Starting at 120 degrees and sweeping 300 leaves a gap of 60 degrees centred on the top,
    // where the vertical bar passes through.
    p.drawArc(QRectF(s * 0.2, s * 0.22, s * 0.6, s * 0.6), 120 * 16, 300 * 16);
    p.drawLine(QPointF(s / 2, s * 0.14), QPointF(s / 2, s * 0.5));
    return pm;
}

}  // namespace kaq::board
