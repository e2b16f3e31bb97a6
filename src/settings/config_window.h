#pragma once
#include <QHash>
#include <QPointer>

#include "core/dialog.h"
#include "settings/competition_format.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The configuration window frmConfig: a view of ConfigScreen and CompetitionFormat. Every
// control carries its name; clicks, keys and focus moves go to the screen, which decides.
namespace kaq::settings {

class ConfigWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit ConfigWindow(QWidget* parent = nullptr);

    // Fills the strip box's list (start-up's strip choices).
    void FillStripList(const QStringList& choices);

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildFormat();
    void BuildLink();
    void BuildCommands();
    void BuildPicturePanel();
    void Connect();
    void Refresh();
    void PaintColours();
    void FocusControl(const QString& name);
    void Open();
    QString FocusedControlName() const;

    std::array<QRadioButton*, kFormatOptionCount> options_{};
    QCheckBox* chkAll9_ = nullptr;
    QComboBox* cboStripNum_ = nullptr;
    QPushButton* cmdClearAll_ = nullptr;
    QPushButton* cmdQuickSetup_ = nullptr;
    QCheckBox* chkLocalControl_ = nullptr;
    QCheckBox* chkUseCyrano_ = nullptr;
    QCheckBox* chkEnCyrano_ = nullptr;
    QPushButton* cmdCallMed_ = nullptr;
    QPushButton* cmdCallTech_ = nullptr;
    QCheckBox* chkCyranoLog_ = nullptr;
    QCheckBox* chkAutoBegin_ = nullptr;
    QCheckBox* chkAutoEnd_ = nullptr;
    QPushButton* cmdCyranoBegin_ = nullptr;
    QPushButton* cmdShowKeyPad_ = nullptr;
    QFrame* shpCyranoStatus_ = nullptr;
    QGroupBox* fraCyrano_ = nullptr;
    QLabel* lblCyranoActive_ = nullptr;
    QLabel* lblAssigned_ = nullptr;
    QLabel* lblIP_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
    QPushButton* cmdAbout_ = nullptr;
    QPushButton* cmdTiming_Config_ = nullptr;
    QPushButton* cmdSound_Config_ = nullptr;
    QGroupBox* fraFTPInfo_ = nullptr;
    QCheckBox* chkDeleteOldFile_ = nullptr;
    QPushButton* cmdOtherDone_ = nullptr;
    bool refreshing_ = false;
};

// The window, made hidden on first use and kept for the whole run.
ConfigWindow* TheConfigWindow();
void DestroyConfigWindow();

}  // namespace kaq::settings
