#pragma once
#include <QString>
#include <array>

#include "core/dialog.h"
#include "core/settings_files.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The sound, repeater and replay settings window frmSoundGamePad ("Sound Configuration"): the
// wave file of each sound slot with a button to hear it, the default volume and Auto Mute, the
// parallel-port repeater and its address, the re-scan for USB or serial repeater boards and what
// it found, and the video-replay output. It shows the live settings and changes them at once;
// "Save All As Default" keeps them in sounds.kaq. Loaded hidden at start-up for the whole run: it
// is the window the game pads report to.
namespace kaq::input {

// The captions of the sound slots.
extern const std::array<const char*, kSoundSlots> kSoundSlotCaptions;
// The parallel-port addresses the LPT list offers.
extern const std::array<const char*, 6> kLptPortChoices;

class SoundWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit SoundWindow(QWidget* parent = nullptr);

    // Shows the live settings: sound files, volume, Auto Mute, the repeater port, the replay
    // output and what the scans found.
    void Refresh();
    // The repeater scan's captions ("Found:" and the number, or "On Comm:" and the port).
    void ShowRepeaters(const QString& info, const QString& found);

protected:
    bool keyPreview(QKeyEvent* event) override;
    // Each showing shows the settings as they stand now.
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void Connect();
    void EnableReplayControls();
    void LptPortChosen(const QString& text);
    void VolumeChosen(const QString& text);
    void ReplayComPortChosen(const QString& text);
    void ReplayUdpPortTyped(const QString& text);

    std::array<QLabel*, kSoundSlots> lblSound_{};
    std::array<QComboBox*, kSoundSlots> soundCombo_{};
    std::array<QPushButton*, kSoundSlots> play_{};
    QComboBox* cboDefaultVolume_ = nullptr;
    QCheckBox* chkAutoMute_ = nullptr;
    QCheckBox* chkLPT_ = nullptr;
    QComboBox* cboPort_ = nullptr;
    QLabel* lblRepeaterInfo_ = nullptr;
    QLabel* lblNumUSBRepeaters_ = nullptr;
    QPushButton* cmdScan_ = nullptr;
    QCheckBox* chkReplay_ = nullptr;
    QRadioButton* optUseCommPort_ = nullptr;
    QComboBox* cboReplayCommPort_ = nullptr;
    QRadioButton* optUseUDP_ = nullptr;
    QComboBox* cboReplayUDPport_ = nullptr;
    QPushButton* cmdSoundSave_ = nullptr;
    QPushButton* cmdSoundDone_ = nullptr;
};

// Start-up: the design values of the window become the live settings (Auto Mute and the
// parallel-port repeater on), then the window is made, hidden, and the game pads are found with
// it as the window they report to.
void LoadSoundSettingsWindow();
// The window, made on first use.
SoundWindow* SoundSettingsWindow();
// Takes the window down (the shutdown, tests).
void DestroySoundWindow();

// The remote's "Auto Mute" key: flips Auto Mute and shows the window.
void ToggleAutoMuteAndShowSoundSettings();
// The scans' captions reach the window when it is there.
void ShowRepeaterCaptions();

}  // namespace kaq::input
