#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

namespace kaq::platform {
class GameController;
struct JoystickState;
}  // namespace kaq::platform

// Game pads and joysticks as hand-held inputs. Each controller is reduced to 56 on/off
// elements: buttons 1..32, then a low and a high element for each of the X, Y, Z axes, the
// three rotations, four hats and two sliders (33..56). Only changes of elements are reported.
namespace kaq::input {

inline constexpr int kControllerElements = 56;
// Entries 1..56; entry 0 is not an element.
using ControllerElements = std::array<bool, kControllerElements + 1>;

// The low element of a value is on when value / 32768, rounded half to even, is 0, the high
// one when it is 2: low -16384..16384, high 49152..81920, neutral between. A hat centred (-1)
// counts as low.
bool AxisLow(std::int32_t value);
bool AxisHigh(std::int32_t value);
ControllerElements ElementsOf(const platform::JoystickState& state);

class cControllerList;

// One attached controller.
class cController : public QObject {
    Q_OBJECT
public:
    explicit cController(QObject* parent = nullptr);
    ~cController() override;

    // Opens the device with this instance GUID and takes its present state as the start, so
    // what is held now reports nothing until it changes. False (and nothing open) without an
    // event form or without such a device.
    bool Initialize(const QString& guidInstance, QWidget* eventForm, bool focusEventsOnly, cControllerList* parent);
    void Terminate();

    bool IsInit() const { return device_ != nullptr; }
    QString Name() const { return name_; }
    QString GUID() const { return guid_; }
    QWidget* EventForm() const { return eventForm_; }
    // The event that signals this controller's changes; 0 for none.
    int EventID() const { return eventId_; }
    bool FocusEventsOnly() const { return focusEventsOnly_; }
    // Taken only while a device is open.
    void SetFocusEventsOnly(bool on);
    cControllerList* Parent() const { return parent_; }
    bool Changing() const { return changing_; }

    // Reads the device: each element that changed is reported, in ascending order between one
    // ChangeBegin and one ChangeEnd, here and to the list. With FocusEventsOnly and another
    // window in front the change is taken in silently.
    void CheckForChanges();

signals:
    void ElementChange(int element, bool pressed);
    void ChangeBegin();
    void ChangeEnd();

private:
    // All off when there is no device or it cannot be read (unplugged).
    ControllerElements ReadControllerState();

    std::unique_ptr<platform::GameController> device_;
    QString name_;
    QString guid_;
    QPointer<QWidget> eventForm_;
    int eventId_ = 0;
    bool focusEventsOnly_ = false;
    ControllerElements state_{};
    bool changing_ = false;
    cControllerList* parent_ = nullptr;
};

// Every attached controller, in the system's order, at positions 1..count; their changes come
// out tagged with the position.
class cControllerList : public QObject {
    Q_OBJECT
public:
    explicit cControllerList(QObject* parent = nullptr);
    ~cControllerList() override;

    // With an event form: keeps it and the flag, and scans. Without one it does nothing.
    void Initialize(QWidget* eventForm, bool focusEventsOnly);
    // Builds the list afresh from the attached controllers; a device that calls itself exactly
    // "KAQ" is never one of them.
    void RescanForDevices();
    // The controllers whose event this is read their changes, in position order.
    void CheckForEvents(int eventId);
    void Terminate();

    int count() const { return static_cast<int>(controllers_.size()); }
    // The controller at position 1..count; nullptr outside.
    cController* item(int index) const;
    // The position of the first controller with exactly this GUID; 0 for none.
    int Find(const QString& guid) const;

    // A controller reports through these.
    void zElementChange(cController* controller, int element, bool pressed);
    void zChangeBegin(cController* controller);
    void zChangeEnd(cController* controller);

signals:
    void ElementChange(int index, int element, bool pressed);
    void ChangeBegin(int index);
    void ChangeEnd(int index);

private:
    int IndexOfController(const cController* controller) const;

    std::vector<std::unique_ptr<cController>> controllers_;
    QPointer<QWidget> eventForm_;
    bool focusEventsOnly_ = false;
};

}  // namespace kaq::input
