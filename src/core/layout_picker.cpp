/*
 * Builds a dialog of size buttons from the PickerButtons table and turns one answer into the
 * shared LayoutChoice() state. Every button and the closing of the frame end in Press, which
 * records the answer, updates the saved file and emits picked. DecideLayout later reads the size
 * and tablet flag left there to name the layout.
 */
#include "core/layout_picker.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kaq {
namespace {

QLabel* Caption(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

ManualRez::ManualRez() : KaqDialog(QStringLiteral("ManualRez")) {
    setWindowTitle(QStringLiteral("Manual Resolution"));
    // Nothing is on the screen to take the input from yet.
    setTakesBoard(false);

    auto* layout = new QVBoxLayout(this);
    auto* title = Caption(QStringLiteral("Choose Aspect Manually"), 20, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);

    automatic_ = new QPushButton(QStringLiteral("Automatic"), this);
    automatic_->setObjectName(QStringLiteral("Command1"));
    connect(automatic_, &QPushButton::clicked, this, [this] { Press(nullptr); });
    useAsDefault_ = new QCheckBox(QStringLiteral("Use this choice as the Default selection."), this);
    useAsDefault_->setObjectName(QStringLiteral("chkUseAsDefault"));

    auto* columns = new QHBoxLayout;
    struct ColumnInfo {
        PickerColumn column;
        const char* caption;
    };
    static constexpr ColumnInfo kColumns[] = {
        {PickerColumn::Normal, "Normal"},
        {PickerColumn::Wide, "Wide"},
        {PickerColumn::Tablet, "Or Choose Tablet Mode"},
    };
    // "Automatic" comes first in the tab order, so it has the focus when the picker opens.
    QWidget* previous = automatic_;
    for (const ColumnInfo& info : kColumns) {
        auto* column = new QVBoxLayout;
        column->addWidget(Caption(QLatin1String(info.caption), 14, this));
        // Each column scans the whole table and takes its own rows, so table order sets both the
        // top-to-bottom order and the tab order.
        for (const PickerButton& button : PickerButtons()) {
            if (button.Column != info.column) continue;
            auto* push = new QPushButton(QStringLiteral("%1x%2").arg(button.Width).arg(button.Height), this);
            push->setObjectName(QLatin1String(button.Name));
            // The captured pointer stays valid because PickerButtons returns a static array.
            connect(push, &QPushButton::clicked, this, [this, b = &button] { Press(b); });
            column->addWidget(push);
            setTabOrder(previous, push);
            previous = push;
        }
        column->addStretch();
        columns->addLayout(column);
    }
    setTabOrder(previous, useAsDefault_);
    layout->addLayout(columns);
    layout->addWidget(automatic_);
    layout->addWidget(useAsDefault_);

    setDefaultButton(automatic_);
}

// Only the first answer counts; later calls return at once. The tablet 1600x900 button leaves
// 1600, 900 and RezTablet set, with the text "T1600x900", from which DecideLayout gets
// DERIZ1600x900T. A null button leaves the screen size that ChooseRez stored before opening the
// picker.
void ManualRez::Press(const PickerButton* button) {
    if (answered_) return;
    answered_ = true;
    LayoutChoiceState& choice = LayoutChoice();
    if (button) {
        choice.RezWidth = button->Width;
        choice.RezHeight = button->Height;
        if (button->Column == PickerColumn::Tablet) choice.RezTablet = true;
        choiceText_ = PickerChoiceText(*button);
    }
    choice.RezChosen = true;
    closeDialog();
    // With "Automatic" the text is still empty, which ParseSavedChoice does not accept as a
    // choice, so a later start goes by its screen.
    KeepSavedChoice(RezDefaultPath(), useAsDefault_->isChecked(), choiceText_);
    // Emitted last, since it ends the wait in AskOperator, which then deletes this picker.
    emit picked();
}

void ManualRez::frameClosed() {
    // A start-up must not hang on a closed picker: the screen decides.
    Press(nullptr);
}

}  // namespace kaq
