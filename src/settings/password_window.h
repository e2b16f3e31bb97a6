#pragma once
#include "core/dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The access-password window frmPW over AccessPassword (settings/password.h). It opens over the
// weapon-parameter window, which stays open beneath it: it sets no dialog-open flag of its own
// and does not hand the input back to the scoreboard when it closes.
namespace kaq::settings {

class PasswordWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(QWidget* parent = nullptr);
    void Open();

protected:
    bool keyPreview(QKeyEvent* event) override;
    void frameClosed() override;
    void changeEvent(QEvent* event) override;

private:
    void Refresh();

    QLineEdit* txtPW_ = nullptr;
    QLineEdit* txtNewPW_ = nullptr;
    QLineEdit* txtConfirmPW_ = nullptr;
    QLabel* lblAccess_ = nullptr;
    QLabel* lblPWChanged_ = nullptr;
    QPushButton* cmdSavePW_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
};

PasswordWindow* ThePasswordWindow();
void DestroyPasswordWindow();

}  // namespace kaq::settings
