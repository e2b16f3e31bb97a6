/*
 * Supplies the scoreboard's own painted controls: labels, shapes, images, buttons, frames, options
 * and a slider. The setters store a value and ask for a repaint, and the paint events draw from
 * those stored values; colours are kept as BGR numbers and turned into QColor by BgrColour when
 * used. Mouse input leaves the widgets as signals, mouseDown at the press and clicked at the
 * release where a control has one. Key presses are kept from acting on the buttons, options and
 * slider, because the key scan handles them.
 */
#include "board/board_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "board/colour.h"

namespace kaq::board {

// ---- BoardLabel ----------------------------------------------------------------------------

BoardLabel::BoardLabel(QWidget* parent) : QLabel(parent) {
    // Plain text keeps Qt from reading a text that contains angle brackets as markup.
    setTextFormat(Qt::PlainText);
    Repaint();
}

void BoardLabel::SetForeColour(unsigned bgr) {
    if (fore_ == bgr) return;
    fore_ = bgr;
    Repaint();
}

void BoardLabel::SetBackColour(unsigned bgr) {
    if (back_ == bgr) return;
    back_ = bgr;
    Repaint();
}

void BoardLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Repaint();
}

// Puts the stored colours where both ways of drawing find them: QLabel's own painting takes its
// text colour from the palette, and Qt fills the background from it before paintEvent runs. With
// the fill off, the parent shows through behind the text.
void BoardLabel::Repaint() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, BgrColour(fore_));
    pal.setColor(QPalette::Text, BgrColour(fore_));
    pal.setColor(QPalette::Window, BgrColour(back_));
    setPalette(pal);
    setAutoFillBackground(!transparent_);
    update();
}

// Finds the largest pixel size, from the font's own size downwards, at which the text fits the
// label. A 20-pixel font whose text first fits at 14 gives 14. If even 7 does not fit, the loop
// ends at 6 and returns that unmeasured. The font must be set in pixels, since Qt reports -1 for
// one set in points.
int BoardLabel::DrawnPixelSize() const {
    QFont f = font();
    int px = f.pixelSize();
    if (!shrink_ || text().isEmpty()) return px;
    const int flags = alignment() | (wordWrap() ? Qt::TextWordWrap : 0);
    for (; px > 6; --px) {
        f.setPixelSize(px);
        const QRect needed = QFontMetrics(f).boundingRect(rect(), flags, text());
        if (needed.width() <= width() && needed.height() <= height()) break;
    }
    return px;
}

void BoardLabel::paintEvent(QPaintEvent* event) {
    if (!shrink_) {
        QLabel::paintEvent(event);
        return;
    }
    // This path replaces QLabel's painting, so it handles text alone and takes the colour from
    // fore_ directly. The alignment and wrap flags must match those measured in DrawnPixelSize, or
    // the chosen size may not fit.
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(DrawnPixelSize());
    p.setFont(f);
    p.setPen(BgrColour(fore_));
    p.drawText(rect(), alignment() | (wordWrap() ? Qt::TextWordWrap : 0), text());
}

void BoardLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, so the later left
    // release is no click.
    pressed_ = event->button() == Qt::LeftButton;
    emit mouseDown(event->button());
    event->accept();
}

void BoardLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    event->accept();
    // The signal goes out last, once the flag is reset and the event accepted, so a slot that
    // opens a window finds the label already at rest.
    if (click) emit clicked();
}

// ---- ShapeWidget ---------------------------------------------------------------------------

ShapeWidget::ShapeWidget(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // Shapes are decoration: mouse events pass through to whatever lies beneath them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::SetBorderColour(unsigned bgr) {
    if (border_ == bgr) return;
    border_ = bgr;
    update();
}
void ShapeWidget::SetBorderWidth(int pixels) {
    // The outline is drawn in every case, so zero or a negative width becomes one pixel.
    borderWidth_ = std::max(1, pixels);
    update();
}
void ShapeWidget::SetFillColour(unsigned bgr) {
    if (fill_ == bgr) return;
    fill_ = bgr;
    update();
}
void ShapeWidget::SetFilled(bool filled) {
    filled_ = filled;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Straight-edged shapes are drawn without smoothing, which keeps their lines crisp.
    p.setRenderHint(QPainter::Antialiasing, kind_ == Kind::Circle || kind_ == Kind::RoundedRectangle);
    QRectF r = rect();
    if (kind_ == Kind::Square || kind_ == Kind::Circle) {
        const double side = std::min(r.width(), r.height());
        // Squares and circles use the shorter side and are centred: in a 100 x 60 widget the side
        // is 60 and x runs from 20 to 80.
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The line is drawn inside the rectangle, so wide frames never spill onto their neighbours.
    const double half = borderWidth_ / 2.0;
    const QRectF inner = r.adjusted(half, half, -half, -half);
    QPen pen(BgrColour(border_));
    pen.setWidth(borderWidth_);
    // Qt's default join bevels corners, which would show on wide frames.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(filled_ ? QBrush(BgrColour(fill_)) : Qt::NoBrush);
    switch (kind_) {
    case Kind::Rectangle:
    case Kind::Square: p.drawRect(inner); break;
    case Kind::Circle: p.drawEllipse(inner); break;
    case Kind::RoundedRectangle: {
        const double radius = std::min(inner.width(), inner.height()) / 6.0;
        p.drawRoundedRect(inner, radius, radius);
        break;
    }
    }
}

// ---- ImageWidget ---------------------------------------------------------------------------

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {}

void ImageWidget::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretching fills the whole widget without keeping the picture's proportions; otherwise the
    // picture sits at its own size in the top left corner and is clipped at the widget's edges.
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    event->accept();
}

// ---- BoardButton ---------------------------------------------------------------------------

BoardButton::BoardButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void BoardButton::SetBackColour(unsigned bgr) {
    if (back_ == bgr) return;
    back_ = bgr;
    update();
}
void BoardButton::SetForeColour(unsigned bgr) {
    fore_ = bgr;
    update();
}
void BoardButton::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

QFont BoardButton::CaptionFont() const {
    // A caption wider than the button is set narrower, never smaller, so it stays whole.
    QFont captionFont = font();
    const int room = width() - 4;
    // The ampersand marks the underlined letter and is not drawn, so it is left out of the
    // measurement.
    const int wide = QFontMetrics(captionFont).horizontalAdvance(QString(text()).remove('&'));
    // The stretch is a percentage with a floor of 60. On a button 104 wide, room is 100: a caption
    // of 120 gets 100 * 102 / 120 = 85, and one of 200 would get 51 but is held at 60.
    if (wide > room && wide > 0) captionFont.setStretch(std::max(60, 100 * (room + 2) / wide));
    return captionFont;
}

void BoardButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, BgrColour(back_));
    // A raised edge, as a graphical button has.
    p.setPen(BgrColour(back_).lighter(150));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(BgrColour(back_).darker(180));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QString caption = text();
    QRect textRect = r.adjusted(2, 1, -2, -1);
    if (!picture_.isNull()) {
        const int captionHeight = caption.isEmpty() ? 0 : fontMetrics().height();
        // Space for the caption is set aside first, and a picture is shrunk to the rest but never
        // enlarged. An 80 x 60 button with a 15-pixel caption leaves 76 x 41, so a 64 x 64 picture
        // is shown at 41 x 41 and the caption starts at y = 43.
        QSize room(r.width() - 4, r.height() - 4 - captionHeight);
        QSize shown = picture_.size();
        if (shown.width() > room.width() || shown.height() > room.height()) shown.scale(room, Qt::KeepAspectRatio);
        const QPoint at(r.center().x() - shown.width() / 2 + 1, 2 + (room.height() - shown.height()) / 2);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(at, shown), picture_);
        textRect.setTop(r.bottom() - captionHeight - 1);
    }
    if (!caption.isEmpty()) {
        const QFont captionFont = CaptionFont();
        // A narrowed caption gets all but one pixel at each edge, which is the room + 2 that
        // CaptionFont reckoned with.
        if (captionFont.stretch() != font().stretch()) textRect = r.adjusted(1, 1, -1, -1);
        p.setFont(captionFont);
        p.setPen(isEnabled() ? BgrColour(fore_) : BgrColour(kGrey));
        p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
    if (hasFocus()) {
        p.setPen(QPen(BgrColour(kBlack), 1, Qt::DotLine));
        // drawRect covers one pixel more than the rectangle's size, so -4 at the right and bottom
        // matches the 3-pixel inset at the left and top.
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void BoardButton::mousePressEvent(QMouseEvent* event) {
    // Sent for any mouse button and before the base class reacts, so mouseDown comes ahead of
    // clicked.
    emit mouseDown(event->button());
    QAbstractButton::mousePressEvent(event);
}

void BoardButton::keyPressEvent(QKeyEvent* event) {
    // The key scan acts on keys; a focused button must not turn space into a click.
    event->ignore();
}

// ---- BoardFrame ----------------------------------------------------------------------------

BoardFrame::BoardFrame(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
}

void BoardFrame::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}
void BoardFrame::SetForeColour(unsigned bgr) {
    fore_ = bgr;
    update();
}

void BoardFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A caption longer than the frame is drawn smaller so that it stays whole.
    QFont captionFont = font();
    // The caption starts at x = 6 and its box is 6 wider than the text, so 14 leaves two pixels
    // free at the right. In a frame 100 wide the text may take 86. Shrinking stops at 7 pixels.
    while (captionFont.pixelSize() > 7 && QFontMetrics(captionFont).horizontalAdvance(caption_) + 14 > width())
        captionFont.setPixelSize(captionFont.pixelSize() - 1);
    const QFontMetrics fm(captionFont);
    // The top line runs through the middle of the caption's height. The black box painted
    // afterwards interrupts it there, so the line has to be drawn first.
    const int captionTop = caption_.isEmpty() ? 0 : fm.height() / 2;
    p.setPen(BgrColour(0x606060));
    p.drawRect(rect().adjusted(0, captionTop, -1, -1));
    if (!caption_.isEmpty()) {
        const int w = fm.horizontalAdvance(caption_) + 6;
        const QRect captionRect(6, 0, w, fm.height());
        p.fillRect(captionRect, Qt::black);
        p.setPen(BgrColour(fore_));
        p.setFont(captionFont);
        p.drawText(captionRect, Qt::AlignCenter, caption_);
    }
}

void BoardFrame::mouseReleaseEvent(QMouseEvent* event) {
    // The click is judged from the release alone; no earlier press is remembered, unlike in
    // BoardLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) emit clicked();
    event->accept();
}

// ---- BoardOption ---------------------------------------------------------------------------

BoardOption::BoardOption(QWidget* parent) : QRadioButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void BoardOption::SetForeColour(unsigned bgr) {
    if (fore_ == bgr) return;
    fore_ = bgr;
    update();
}

// QRadioButton's handler is not called, so a mouse click does not select the option. It just
// announces itself through mouseDown, and the mark changes when code sets it.
void BoardOption::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    event->accept();
}
void BoardOption::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void BoardOption::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}

void BoardOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    // The circle is half the height, at least 8 pixels, but always leaves 2 pixels of the height
    // free: a height of 20 gives 10, 12 gives 8 and 9 gives 7.
    const int d = std::min(r.height() - 2, std::max(8, r.height() / 2));
    const QRect dot(1, (r.height() - d) / 2, d, d);
    p.setPen(QPen(BgrColour(kSilver), 1));
    p.setBrush(Qt::black);
    p.drawEllipse(dot);
    if (isChecked()) {
        p.setBrush(BgrColour(kSilver));
        p.setPen(Qt::NoPen);
        p.drawEllipse(dot.adjusted(d / 4, d / 4, -d / 4, -d / 4));
    }
    // The caption takes this colour even when the option is disabled, so whoever disables it must
    // also set the colour that shows it.
    p.setPen(BgrColour(fore_));
    p.setFont(font());
    p.drawText(r.adjusted(d + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---- BoardSlider ---------------------------------------------------------------------------

BoardSlider::BoardSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

// Keys typed while the slider has the focus are swallowed: only the key scan acts on keys.
void BoardSlider::keyPressEvent(QKeyEvent* event) {
    event->accept();
}
void BoardSlider::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
// The wheel belongs to the board, which steps the command selector.
void BoardSlider::wheelEvent(QWheelEvent* event) {
    // An ignored event goes on to the parent widget, and since QSlider never sees it the slider's
    // value stays put.
    event->ignore();
}

}  // namespace kaq::board
