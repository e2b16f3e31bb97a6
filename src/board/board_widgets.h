#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

// The control kinds of the scoreboard: labels and text boxes that report presses, outline and
// filled shapes, stretched images, buttons drawn in their own back colour with a picture,
// captioned frames, option buttons and sliders that leave the keys to the key scan.
namespace kaq::board {

class BoardLabel : public QLabel {
    Q_OBJECT
public:
    explicit BoardLabel(QWidget* parent = nullptr);
    void SetForeColour(unsigned bgr);
    unsigned ForeColour() const { return fore_; }
    void SetBackColour(unsigned bgr);
    unsigned BackColour() const { return back_; }
    // A transparent label paints only its text over whatever lies under it.
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    // A text too long for the label is drawn smaller until it fits, so it stays whole.
    void SetShrinkToFit(bool shrink) {
        shrink_ = shrink;
        update();
    }
    // The pixel size the text is drawn at now.
    int DrawnPixelSize() const;

signals:
    void mouseDown(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Repaint();
    unsigned fore_ = 0x000000;
    unsigned back_ = 0x000000;
    bool transparent_ = false;
    bool pressed_ = false;
    bool shrink_ = false;
};

// A one-line text box used for display: same behaviour as a label, its own kind.
class BoardTextBox : public BoardLabel {
    Q_OBJECT
public:
    using BoardLabel::BoardLabel;
};

class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Square, Circle, RoundedRectangle };
    explicit ShapeWidget(Kind kind, QWidget* parent = nullptr);
    Kind ShapeKind() const { return kind_; }
    void SetBorderColour(unsigned bgr);
    unsigned BorderColour() const { return border_; }
    void SetBorderWidth(int pixels);
    int BorderWidth() const { return borderWidth_; }
    // Solid fill; a shape without fill shows what lies under it.
    void SetFillColour(unsigned bgr);
    unsigned FillColour() const { return fill_; }
    void SetFilled(bool filled);
    bool Filled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    unsigned border_ = 0;
    int borderWidth_ = 1;
    unsigned fill_ = 0;
    bool filled_ = false;
};

class ImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit ImageWidget(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    void SetStretch(bool stretch) {
        stretch_ = stretch;
        update();
    }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool stretch_ = true;
};

// A button drawn in its back colour, with an optional picture above its caption.
class BoardButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoardButton(QWidget* parent = nullptr);
    void SetBackColour(unsigned bgr);
    unsigned BackColour() const { return back_; }
    void SetForeColour(unsigned bgr);
    unsigned ForeColour() const { return fore_; }
    // The font the caption is drawn in: the button's own, set narrower when the caption would
    // not fit.
    QFont CaptionFont() const;
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    QSize sizeHint() const override { return size(); }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned back_ = 0x808080;
    unsigned fore_ = 0x000000;
    QPixmap picture_;
};

// A frame: a thin border with its caption at the top left; its controls hide with it.
class BoardFrame : public QWidget {
    Q_OBJECT
public:
    explicit BoardFrame(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetForeColour(unsigned bgr);
    unsigned ForeColour() const { return fore_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    unsigned fore_ = 0xC0C0C0;
};

// An option button; its selection is set by the handlers, never by the press itself.
class BoardOption : public QRadioButton {
    Q_OBJECT
public:
    explicit BoardOption(QWidget* parent = nullptr);
    void SetForeColour(unsigned bgr);
    unsigned ForeColour() const { return fore_; }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned fore_ = 0xFFFFFF;
};

// A slider that keys never move: the selection changes by the wheel, clicks and code only.
class BoardSlider : public QSlider {
    Q_OBJECT
public:
    explicit BoardSlider(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace kaq::board
