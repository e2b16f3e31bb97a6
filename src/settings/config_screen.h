#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/soft_timer.h"

// What the configuration window frmConfig ("Configuration and Settings") does, without the
// window: the operator's set-up screen of a strip. It carries the competition format (the
// options of CompetitionFormat), the strip number and with it the strip's network ports, the
// medical and technician calls, Clear All with its Undo, the buttons that leave for other
// windows, the common closing, and the link and picture-source boxes that later parts handle.
// The window (ConfigWindow) shows this state and forwards its controls' events here.
namespace kaq::settings {

// Twips tops of the picture-source panel fraFTPInfo: in view, parked by its toggles and parked
// by the closing. A top above kPanelHiddenAbove means parked.
// Shown, the panel also has its FTP account row: it stands that much higher.
inline constexpr int kPanelShownTop = 3960;
inline constexpr int kPanelParkedTop = 6360;
inline constexpr int kPanelClosedTop = 6320;
inline constexpr int kPanelHiddenAbove = 5000;

inline constexpr std::int64_t kCallAnnounceMs = 60000;

// Windows colour values (0x00BBGGRR) of the screen.
inline constexpr unsigned kMedCallOn = 0xFF4040;
inline constexpr unsigned kTechCallOn = 0x0080FF;
inline constexpr unsigned kCallOff = 0xC0C0C0;
inline constexpr unsigned kLampYellow = 0x00FFFF;
inline constexpr unsigned kLampRed = 0x0000FF;
inline constexpr unsigned kLampBlack = 0x000000;

inline const QString kClearAllCaption = QStringLiteral("Clear All !");
inline const QString kUndoCaption = QStringLiteral("Undo");

class ConfigScreen : public QObject {
    Q_OBJECT
public:
    ConfigScreen();

    // --- what the window shows ---
    bool Visible() const { return visible_; }
    bool UndoOffered() const { return undoOffered_; }
    QString ClearAllCaption() const { return undoOffered_ ? kUndoCaption : kClearAllCaption; }
    bool ClearAllEnabled = true;
    bool QuickSetupEnabled = true;
    bool KeyPadEnabled = false;  // the FencingTime link mode with its socket connected
    // The one rule of the Key Pad button: the FencingTime link mode and its connection up.
    void ShowKeyPadButton(bool fencingTimeConnected) { KeyPadEnabled = UseCyrano && fencingTimeConnected; }
    // The link-mode boxes "Local", "FT<>KAQ", "Cyrano<>KAQ" and the Cyrano panel.
    bool LocalControl = true, UseCyrano = false, EnCyrano = false;
    bool LocalControlEnabled = true, UseCyranoEnabled = true, EnCyranoEnabled = true;
    bool CyranoLog = false, AutoBegin = true, AutoEnd = true;
    bool CyranoBeginEnabled = true;
    bool CyranoFrameEnabled = false;  // fraCyrano
    // What a link mode locks: competitors and formats come from the tournament software then.
    bool SetupFencersEnabled = true, SettingFrameEnabled = true;
    unsigned LinkLamp = kLampBlack;                             // shpCyranoStatus
    QString AssignedText = QStringLiteral("Nothing Assigned");  // lblAssigned
    bool AssignedVisible = true;
    QString CyranoActiveCaption;  // lblCyranoActive: the heartbeat, "x" and "+" in turn
    unsigned CyranoActiveColour = 0;
    QString IpAddress;  // lblIP
    unsigned AboutColour = kLampRed;
    // Where the picture-source panel stands; its settings are the picture sources'
    // (settings/picture_sources.h).
    int PanelTop = kPanelParkedTop;
    bool PanelParked() const { return PanelTop > kPanelHiddenAbove; }
    // The calls: on or off, and whether their 60 s announcement runs.
    bool MedCallOn() const { return medCallOn_; }
    bool TechCallOn() const { return techCallOn_; }
    unsigned MedColour() const { return medCallOn_ ? kMedCallOn : kCallOff; }
    unsigned TechColour() const { return techCallOn_ ? kTechCallOn : kCallOff; }
    const SoftTimer& MedTimer() const { return tmrMedCall_; }
    const SoftTimer& TechTimer() const { return tmrTechCall_; }
    // The strip box's text and the strip in force.
    QString StripText() const { return stripText_; }
    QString Strip() const { return strip_; }
    int StripNumber() const { return stripNumber_; }
    // The control the screen last gave the focus ("cmdDone" ...), for a window to follow.
    QString Focused() const { return focused_; }

    // --- showing ---
    // Shows the screen (C key, the board's button, a remote key) and runs its activation.
    void Show();
    // Each time the screen comes to the front: it reflects the competition mode, the
    // competitors, the link and the calls, and takes the input from the scoreboard.
    void Activate();

    // A key that reached the window, with the name of the control that has the focus. True
    // when the window swallows it; keys typed into a text box (the strip box, the picture
    // folder and server) reach the box.
    bool KeyDown(int vk, const QString& focusedControl);

    // --- commands ---
    // A click on a link-mode box ("Local", "FT<>KAQ", "Cyrano<>KAQ"), which is now `ticked`. The
    // three act as one choice: ticking one unticks the others; unticking a link box falls back to
    // the other link box when it is ticked, else to "Local"; unticking "Local" by hand leaves
    // none ticked and the mode as it was. The link then takes the mode.
    enum class ModeBox { Local, FencingTime, Cyrano };
    void ClickModeBox(ModeBox box, bool ticked);
    // The competition that held the mode boxes is over: any mode may be chosen again.
    void FreeModeBoxes();
    // The Clear All button reads "Undo" (an undo of Clear All is offered) or not.
    void OfferUndo(bool offered);
    // The strip box's text was committed (an item chosen, Enter, leaving it, or set by code):
    // the strip, its number and title change and the network remotes move to its ports. A
    // strip whose ports fall outside 1..65535 is refused with a notice and the strip in force
    // stays. False when refused.
    bool CommitStrip(const QString& text);
    void TypeStripText(const QString& text) { stripText_ = text; }
    // The Med and Tech buttons (and the ] and [ keys): the call turns on or off and is
    // announced, or its cancellation, for the next 60 s.
    void CallMed();
    void CallTech();
    QStringList CallAnnouncements() const;
    // "Clear All !": keeps an undo copy, clears the competition and saves the empty state;
    // "Undo": brings the state before the clearing back.
    void ClearAllOrUndo();
    // "Done": settles the competition mode from the options, applies periods and format, hides
    // the screen and hands the input back.
    void Done();
    void DoubleStripClicked();
    void QuickSetupClicked();
    void SetupFencersClicked();
    void ScoreSheetClicked();
    void KeyPadClicked();
    // "Begin": the link asks the server for its assignment.
    void BeginClicked();
    // "Monitor": the link's traffic monitor.
    void MonitorClicked();
    void SoundConfigClicked();
    void TimingConfigClicked();
    void TaskBarClicked();
    void AboutClicked();
    // The picture-source panel: its own Done toggles it, " FTP   Info" shows or parks it (and
    // checks the server when it is a source), "Check New FTP Data" asks for the picture sync.
    void OtherDoneClicked();
    void ShowFTPInfoClicked();
    void RefreshGFXClicked();
    void DeleteOldFileClicked(bool ticked);
    void LeftDeleteOldFile();
    // The link's delayed closings (1 s after they are asked for).
    void CloseConfigSoon();
    void CloseSheetsSoon();
    void KeepSheetsUp();
    // "Auto End" and its wait of 65.5 s after a complete bout.
    void StartAutoEndTimer();
    void StopAutoEndTimer();
    bool AutoEndWaiting() const { return tmrAutoEnd_.isActive(); }

    // Hides the screen as it stands, without the settling of Done (the DE bout key pad covers it).
    void Hide();

    // Back to the state of a fresh start (tests).
    void Reset();

signals:
    void changed();
    void showRequested();
    void hideRequested();
    void focusRequested(const QString& control);
    // The window takes the focus back (500 ms after a key, so remotes keep working it).
    void focusWindowRequested();

private:
    void Focus(const QString& control);
    void LockModeOptions();
    void ShowLinkLamp();
    void CloseConfigTick();
    void CloseSheetsTick();
    void AutoEndTick();
    bool ConfirmClearAll();

    bool visible_ = false;
    bool undoOffered_ = false;
    bool medCallOn_ = false;
    bool techCallOn_ = false;
    QString stripText_;
    QString strip_;
    int stripNumber_ = 0;
    QString focused_;
    SoftTimer tmrMedCall_;
    SoftTimer tmrTechCall_;
    SoftTimer tmrCloseConfig_;
    SoftTimer tmrCloseScoreSheets_;
    SoftTimer tmrAutoEnd_;
    SoftTimer tmrFTPInfo_;
};

// The one configuration screen of the program.
ConfigScreen& TheConfigScreen();

// Opens the window of that name when it is loaded (the sound, weapon-parameter and picture
// windows, which come with their own parts); false when there is none.
bool OpenWindowNamed(const QString& name);

}  // namespace kaq::settings
