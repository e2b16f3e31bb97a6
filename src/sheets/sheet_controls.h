#pragma once
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls every competition sheet is built from, each carrying its control name, and the
// writes that leave a control alone when its text is already right (no flicker, no change
// signal for nothing).
namespace kaq::sheets {

QLabel* Label(const QString& name, const QString& text, QWidget* parent, const QRect& where,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A score or name box; `locked` boxes take no typing.
QLineEdit* Box(const QString& name, QWidget* parent, const QRect& where, bool locked = true);
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, const QRect& where);

void SetText(QLineEdit* box, const QString& text);
void SetText(QLabel* label, const QString& text);

}  // namespace kaq::sheets
