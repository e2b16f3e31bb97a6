#pragma once
#include <QString>
#include <array>
#include <functional>

#include "core/dialog.h"
#include "link/key_pad.h"

class QLineEdit;
class QLabel;

// frmKeyPad: the DE bout number on twelve large keys for the hand-held remote. It opens over the
// scoreboard without moving the pointer; every key goes through its entry, none types into the
// box. "OK" hands the number on (or, with none, closes as cancelled).
namespace kaq::link {

class KeyPadWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit KeyPadWindow(QWidget* parent = nullptr);

    // What "OK" does with a number: the DE bout request goes out.
    void setRequest(std::function<void(const QString&)> request) { request_ = std::move(request); }

    // Opens with an empty entry.
    void Open();
    void PressKey(int index);
    const QString& Entry() const { return entry_.Text(); }

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;

private:
    void Act(KeyPadAction action);
    void Ok();

    KeyPadEntry entry_;
    std::array<QPushButton*, 12> keys_{};
    QLineEdit* txtBoutNum_ = nullptr;
    std::function<void(const QString&)> request_;
};

// The window of this run, made on first use; destroyed at the end (tests, the gallery).
KeyPadWindow* TheKeyPadWindow();
// Whether the window is up; asking makes no window.
bool KeyPadShown();
void DestroyKeyPadWindow();

}  // namespace kaq::link
