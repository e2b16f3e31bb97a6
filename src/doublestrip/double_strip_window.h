#pragma once
#include <QTimer>

#include "core/dialog.h"
#include "doublestrip/link_controller.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// frmDoubleStrip, "Double Strip": the strip's double-strip role, port and partner, and the
// connection lamp. A view of the LinkController: every choice takes effect when it is made. The
// pointer stays where it is, and of the keys only Enter acts, on the focused option or box.
namespace kaq::doublestrip {

class DoubleStripWindow final : public KaqDialog {
    Q_OBJECT
public:
    explicit DoubleStripWindow(LinkController& link, QWidget* parent = nullptr);

    // Brings the window up over the scoreboard without taking the keyboard.
    void Open();
    // "Done".
    void Done();
    void Refresh();

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkController& link_;
    QLabel* shpConxState_ = nullptr;
    QRadioButton* optMaster_ = nullptr;
    QRadioButton* optSlave_ = nullptr;
    QComboBox* cboDSPort_ = nullptr;
    QFrame* fraDoubleStrip_ = nullptr;
    QCheckBox* chkDoubleStrip_ = nullptr;
    QRadioButton* optAutoDS_ = nullptr;
    QRadioButton* optManDS_ = nullptr;
    QComboBox* cboDoubleStripOn_ = nullptr;
    QPushButton* cmdDoIt_ = nullptr;
    QLabel* lblRelink_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSaveDefaults_ = nullptr;
    QTimer tmrDSRefresh_;
    bool refreshing_ = false;
};

// What the window says of `partner`, which a lost link or a restart left bouts with: that this
// strip links to it again by itself (`allowed`), or what the operator must choose first.
QString RelinkText(const QString& partner, bool allowed, bool useDoubleStrip);

}  // namespace kaq::doublestrip
