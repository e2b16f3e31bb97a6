#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "core/dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kaq {
class SoftTimer;
}

// The remote settings window frmKAQRemote ("Configure KAQ Remote"): the receiver count, the
// learned transmitter code, the only-this-remote filter, the nine assignable remote keys and
// the network-remote permission, kept in remote.kaq in the data folder. It is made once, hidden,
// and lives for the whole run, because it also hosts timers of the input: the network-remote
// time-out (tmrNetRemote) and the device hot-plug check (tmrCheckFTDIDevices). Its load also
// starts the closing of the sheets after an Undo once.
namespace kaq::input {

inline constexpr int kAssignableKeys = 9;
inline constexpr int kAssignableItems = 27;
// The actions a remote's assignable key can have, in the order of the lists.
extern const std::array<const char*, kAssignableItems> kAssignableKeyItems;

inline const QString kRemoteSettingsFile = QStringLiteral("remote.kaq");
inline const QString kDefaultRemoteCode = QStringLiteral("6E");

// Network remotes: whether they are allowed, and the one in control (-1 none).
struct NetRemoteState {
    bool NetRemoteOn = false;
    int NetRemoteSocket = -1;
    // The remote in control was granted it by "RemoteAuth" on its connection, rather than taking
    // over from one that went; only then may it quit, switch edition, turn off or Clear All.
    bool ControlGranted = false;
    QString NetRemoteLogoPath;  // the logo picture as the network names it
};
NetRemoteState& NetRemote();

// remote.kaq as read: what a line did not give stays unset (the assignable keys then "- None -").
struct RemoteSettingsFile {
    std::optional<int> OnlyThisRemote;  // 0 or 1
    std::optional<QString> RemoteCode;
    std::array<int, kAssignableKeys> Keys{};  // item 0..26, -1 for none
    std::optional<bool> NetRemoteOn;
};
RemoteSettingsFile ParseRemoteSettings(const QByteArray& bytes);
// The 12 lines, CR LF ended.
QByteArray FormatRemoteSettings(int onlyThisRemote, const QString& code, const std::array<int, kAssignableKeys>& keys,
                                bool netRemoteOn);

class RemoteWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit RemoteWindow(QWidget* parent = nullptr);

    // The window's load: reads remote.kaq from the data folder (failures field by field).
    void LoadSettings();
    // "Save": writes remote.kaq; false (and a notice to the operator) when it could not.
    bool SaveSettings();

    // Transmitter-code learning, for the remote receivers: a code is awaited while
    // "Get Code:" is disabled; the first message's code ends it.
    bool LearningCode() const;
    void CodeLearned(const QString& code);

    // The device hot-plug check of tmrCheckFTDIDevices; says whether it scanned again.
    bool RescanIfDeviceCountChanged();

    SoftTimer* tmrNetRemote() const { return tmrNetRemote_; }
    SoftTimer* tmrCheckFTDIDevices() const { return tmrCheckFTDIDevices_; }
    SoftTimer* learningTimer() const { return timer1_; }

    int LastDeviceCount = 0;
    int HighestDeviceCount = 0;
    QString SavedRemoteCode;

protected:
    bool keyPreview(QKeyEvent* event) override;

private:
    void Build();
    void Connect();
    void GetCodeClicked();
    void LearningTimedOut();
    void NetRemoteTick();

    QLabel* lblRemoteInfo_ = nullptr;
    QLabel* lblNumRemotes_ = nullptr;
    QLabel* lblRemoteCode_ = nullptr;
    QPushButton* cmdScan_ = nullptr;
    QPushButton* cmdGetCode_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
    QCheckBox* chkOnlyThisRemote_ = nullptr;
    QCheckBox* chkNetRemote_ = nullptr;
    std::array<QComboBox*, kAssignableKeys> cboRemotekey_{};
    SoftTimer* tmrNetRemote_ = nullptr;
    SoftTimer* tmrCheckFTDIDevices_ = nullptr;
    SoftTimer* timer1_ = nullptr;
};

// The window, made (and loaded) on first use.
RemoteWindow* RemoteSettingsWindow();
// Takes the window down (tests); the next use makes and loads it again.
void DestroyRemoteWindow();

// A network remote took control, or sent a command: its 10 s time-out starts again.
void RestartNetRemoteTimer();
// F7: flips "Allow Network (WiFi) Remote Connection" (its click handling runs) and shows the
// window.
void ToggleNetRemoteAndShow();

}  // namespace kaq::input
