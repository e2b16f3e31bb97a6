#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls of the picture-source panel over PictureSources (settings/picture_sources.h):
// the configuration screen hosts it inside its frame fraFTPInfo, beside the frame's own "Done"
// (cmdOtherDone), which the panel asks to focus after a box is switched, a text is committed
// with Enter or the settings are saved.
namespace kaq::settings {

// A round lamp filled with a Windows colour value (shpLAN, shpFTP).
class LampShape : public QWidget {
    Q_OBJECT
public:
    LampShape(const QString& name, QWidget* parent);
    void SetColour(unsigned bgr);
    unsigned Colour() const { return bgr_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned bgr_ = 0;
};

class PictureSourcePanel : public QWidget {
    Q_OBJECT
public:
    // `doneButton`, the host's "Done" of the panel, is placed last, beside "Save as Default".
    explicit PictureSourcePanel(QWidget* parent = nullptr, QPushButton* doneButton = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void FocusControl(const QString& name);

    QCheckBox* chkUseLAN_ = nullptr;
    QCheckBox* chkUseFTP_ = nullptr;
    QCheckBox* chkTightMatch_ = nullptr;
    QCheckBox* chkLooseMatch_ = nullptr;
    QCheckBox* chkDeleteOldFile_ = nullptr;
    QLineEdit* txtLocalLAN_ = nullptr;
    QLineEdit* txtWebFTP_ = nullptr;
    QLineEdit* txtFtpUser_ = nullptr;
    QLineEdit* txtFtpPassword_ = nullptr;
    LampShape* shpLAN_ = nullptr;
    LampShape* shpFTP_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* cmdSaveFTP_ = nullptr;
};

}  // namespace kaq::settings
