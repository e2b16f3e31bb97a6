#pragma once
#include <QString>

#include "core/dialog.h"
#include "core/layout_choice.h"

class QCheckBox;

namespace kaq {

// The picker (ManualRez), offered when Shift is held at start: fifteen size buttons in the
// columns "Normal", "Wide" and "Or Choose Tablet Mode", "Automatic" (the screen decides) and
// "Use this choice as the Default selection.". A button sets the choice, closes the picker
// and keeps the choice in RezDefault.kaq when the box is ticked, or forgets any kept choice
// when it is not. Closing the picker by its frame counts as "Automatic".
class ManualRez : public KaqDialog {
    Q_OBJECT
public:
    ManualRez();

    bool Answered() const { return answered_; }

signals:
    void picked();

protected:
    void frameClosed() override;

private:
    // `button` null: "Automatic".
    void Press(const PickerButton* button);

    QPushButton* automatic_;
    QCheckBox* useAsDefault_;
    QString choiceText_;
    bool answered_ = false;
};

}  // namespace kaq
