#pragma once
#include <QMap>

#include "core/dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The window frmTimeDefaults over WeaponParameters (settings/weapon_parameters.h). It is loaded
// hidden before start-up and lives for the whole run: showing it opens it, closing it hides it.
namespace kaq::settings {

class WeaponParametersWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit WeaponParametersWindow(QWidget* parent = nullptr);

    // Shows the window; its activation runs the opening step.
    void Open();

protected:
    bool keyPreview(QKeyEvent* event) override;
    void frameClosed() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build();
    void Connect();
    void Refresh();
    void FocusControl(const QString& name);
    QComboBox* NumberCombo(const char* name, bool editable);

    QGroupBox* frmWeaponTiming_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDefaultsDone_ = nullptr;
    QMap<QString, QComboBox*> numbers_;
    QMap<QString, QComboBox*> choices_;
    QMap<QString, QCheckBox*> boxes_;
    QRadioButton* optTriangles_ = nullptr;
    QRadioButton* optNoTriangles_ = nullptr;
};

// The one window, made on first use.
WeaponParametersWindow* TheWeaponParametersWindow();
// Takes the window down (tests, the quit); the next use makes it again.
void DestroyWeaponParametersWindow();

// The configuration screen's timing button: shows the window (the caller checks the clock).
void ShowWeaponParameters();

}  // namespace kaq::settings
