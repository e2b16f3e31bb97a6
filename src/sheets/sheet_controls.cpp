/*
 * Creates the labels, boxes and buttons of a sheet at fixed places, and updates their text only
 * where it differs.
 */
#include "sheets/sheet_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/dialog.h"

namespace kaq::sheets {

QLabel* Label(const QString& name, const QString& text, QWidget* parent, const QRect& where, Qt::Alignment align) {
    QLabel* label = NamedLabel(name, text, parent);
    label->setGeometry(where);
    label->setAlignment(align);
    return label;
}

QLineEdit* Box(const QString& name, QWidget* parent, const QRect& where, bool locked) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(where);
    // Read-only stops typing, while SetText can still fill the box from code.
    box->setReadOnly(locked);
    return box;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, const QRect& where) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(where);
    // In a dialog an auto-default button would answer the Enter key.
    button->setAutoDefault(false);
    return button;
}

void SetText(QLineEdit* box, const QString& text) {
    // Setting even the same text would move the cursor and drop the selection.
    if (box->text() != text) box->setText(text);
}

void SetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

}  // namespace kaq::sheets
