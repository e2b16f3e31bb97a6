#pragma once
#include <QObject>
#include <QString>

// What the access-password window frmPW ("Enter Password for access.") does, without the
// window: it compares the digest of the typed password with the stored one ("Security" /
// "Password"), opens or keeps locked the weapon timings of the weapon-parameter window, and lets
// whoever gave the right password set a new one. Only digests are kept, never the password.
namespace kaq::settings {

inline const QString kAccessGranted = QStringLiteral("Access Granted");
inline const QString kAccessDenied = QStringLiteral("Access Denied");
inline constexpr int kPasswordLength = 10;

class AccessPassword : public QObject {
    Q_OBJECT
public:
    // --- what the window shows ---
    QString PasswordText() const { return password_; }  // txtPW
    QString NewText() const { return new_; }            // txtNewPW
    QString ConfirmText() const { return confirm_; }    // txtConfirmPW
    bool AccessShown() const { return accessShown_; }   // lblAccess visible
    QString AccessText() const { return accessShown_ && granted_ ? kAccessGranted : kAccessDenied; }
    bool NewEnabled() const { return granted_; }         // txtNewPW and txtConfirmPW
    bool SaveEnabled() const { return saveEnabled_; }    // cmdSavePW
    bool ChangedShown() const { return changedShown_; }  // lblPWChanged
    bool Granted() const { return granted_; }

    // Each time the window comes to the front: access is withdrawn, the box emptied, the
    // stored digest read again and the weapon timings locked.
    void Activate();
    // The password box changed (at most 10 characters are kept).
    void PasswordTyped(const QString& text);
    // Enter: the check.
    void Check();
    // "Done": the check, then the weapon timings open exactly when access was granted, and the
    // window empties and hides.
    void Done();
    void NewTyped(const QString& text);
    void ConfirmTyped(const QString& text);
    // "Save": the new password's digest becomes the access password, in both stored values and
    // for the timings saved later in this run.
    void SaveClicked();

    // Back to the state of a fresh start (tests).
    void Reset();

signals:
    void changed();
    void focusRequested(const QString& control);
    void closeRequested();

private:
    void NewOrConfirmChanged();

    QString password_, new_, confirm_;
    QString typedDigest_, storedDigest_;
    bool granted_ = false;
    bool accessShown_ = false;
    bool saveEnabled_ = false;
    bool changedShown_ = false;
};

AccessPassword& ThePassword();

}  // namespace kaq::settings
