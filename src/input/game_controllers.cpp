/*
 * Turns polled joystick states into change events. A controller keeps the last elements it read;
 * CheckForChanges compares a fresh reading with them and reports the differences between a begin
 * and an end, first by its own signals, then through its parent list, which adds the controller's
 * index. The list owns its controllers, rebuilds them at a rescan and passes an event id on to the
 * controller that carries it. Indexes and elements count from 1, which leaves 0 to mean not found.
 */
#include "input/game_controllers.h"

#include <QApplication>

#include "engine/sounds.h"
#include "input/remote_devices.h"
#include "platform/game_controllers.h"

namespace kaq::input {
namespace {

constexpr std::int64_t kAxisUnit = 32768;
constexpr int kButtons = 32;
// Buttons take elements 1 to 32, so the axis pairs start right after them.
constexpr int kFirstAxisElement = 33;

// value / unit rounded to the nearest whole number, halves to the even one.
std::int64_t RoundHalfEven(std::int64_t value, std::int64_t unit) {
    std::int64_t q = value / unit;
    std::int64_t r = value % unit;
    // Division truncates toward zero; this makes it a floor with a remainder of 0 or more. For -1
    // and unit 32768, q goes from 0 to -1 and r from -1 to 32767, which the rounding below brings
    // back to 0.
    if (r < 0) {
        r += unit;
        --q;
    }
    if (2 * r > unit || (2 * r == unit && q % 2 != 0)) ++q;
    return q;
}

}  // namespace

// True from -16384 to 16384: half a unit is a tie and goes to the even 0, while 16385 already
// rounds to 1.
bool AxisLow(std::int32_t value) {
    return RoundHalfEven(value, kAxisUnit) == 0;
}

// Begins at 49152, where one and a half units tie and go to the even 2. The middle value 32768
// gives 1 and is neither low nor high.
bool AxisHigh(std::int32_t value) {
    return RoundHalfEven(value, kAxisUnit) == 2;
}

ControllerElements ElementsOf(const platform::JoystickState& state) {
    ControllerElements e{};
    for (int b = 0; b < kButtons; ++b)
        e[static_cast<std::size_t>(1 + b)] = (state.Buttons[static_cast<std::size_t>(b)] & 128) != 0;
    // Every axis, then every POV, then every slider adds two elements, low before high: the first
    // axis is 33 and 34, the second 35 and 36. Reordering the loops would renumber what listeners
    // receive.
    std::size_t at = kFirstAxisElement;
    auto pair = [&](std::int32_t value) {
        e[at++] = AxisLow(value);
        e[at++] = AxisHigh(value);
    };
    for (const std::int32_t axis : state.Axes) pair(axis);
    for (const std::int32_t pov : state.Povs) pair(pov);
    for (const std::int32_t slider : state.Sliders) pair(slider);
    return e;
}

// --- cController ---

cController::cController(QObject* parent) : QObject(parent) {}

cController::~cController() {
    Terminate();
}

bool cController::Initialize(const QString& guidInstance, QWidget* eventForm, bool focusEventsOnly,
                             cControllerList* parent) {
    if (!eventForm) return false;
    // From here on a failure leaves the controller without a device, while a null form above
    // leaves an earlier setup untouched.
    Terminate();
    platform::GameControllers& system = GameControllersInUse();
    device_ = system.Open(guidInstance.toStdString());
    if (!device_) return false;
    for (const platform::GameControllerInfo& info : system.Attached())
        if (QString::fromStdString(info.Guid) == guidInstance) {
            name_ = QString::fromStdString(info.Name);
            guid_ = guidInstance;
            break;
        }
    eventForm_ = eventForm;
    focusEventsOnly_ = focusEventsOnly;
    // Event ids are shared with the sounds' end-of-play events: one numbering for both.
    eventId_ = engine::SoundModule().NextEventId++;
    // The first reading is the baseline: a button already held now is not reported as a press.
    state_ = ReadControllerState();
    parent_ = parent;
    return true;
}

void cController::Terminate() {
    eventId_ = 0;
    device_.reset();
    name_.clear();
    guid_.clear();
    focusEventsOnly_ = false;
    changing_ = false;
    state_ = {};
    parent_ = nullptr;
    eventForm_ = nullptr;
}

void cController::SetFocusEventsOnly(bool on) {
    if (IsInit()) focusEventsOnly_ = on;
}

// Without a device, or when the read fails, every element counts as off, so a check after a failed
// read sees held buttons as released.
ControllerElements cController::ReadControllerState() {
    platform::JoystickState raw;
    if (!device_ || !device_->Read(raw)) return {};
    return ElementsOf(raw);
}

void cController::CheckForChanges() {
    // A handler that polls again during a report returns here, so reports do not nest; what
    // changed meanwhile is found by the next check.
    if (!device_ || changing_) return;
    const ControllerElements now = ReadControllerState();
    if (now == state_) return;
    const ControllerElements before = state_;
    // Kept first: a change seen while another window was in front is never reported later.
    state_ = now;
    if (focusEventsOnly_ && (!eventForm_ || QApplication::activeWindow() != eventForm_->window())) return;
    changing_ = true;
    emit ChangeBegin();
    if (parent_) parent_->zChangeBegin(this);
    for (int element = 1; element <= kControllerElements; ++element) {
        const std::size_t at = static_cast<std::size_t>(element);
        if (now[at] == before[at]) continue;
        emit ElementChange(element, now[at]);
        if (parent_) parent_->zElementChange(this, element, now[at]);
    }
    emit ChangeEnd();
    if (parent_) parent_->zChangeEnd(this);
    changing_ = false;
}

// --- cControllerList ---

cControllerList::cControllerList(QObject* parent) : QObject(parent) {}

cControllerList::~cControllerList() {
    Terminate();
}

void cControllerList::Initialize(QWidget* eventForm, bool focusEventsOnly) {
    if (!eventForm) return;
    eventForm_ = eventForm;
    focusEventsOnly_ = focusEventsOnly;
    RescanForDevices();
}

void cControllerList::RescanForDevices() {
    // Destroys the old controllers, so pointers got from item() end here and indexes may differ
    // afterwards.
    controllers_.clear();
    if (!eventForm_) return;
    for (const platform::GameControllerInfo& info : GameControllersInUse().Attached()) {
        auto controller = std::make_unique<cController>();
        // A device that does not open is left out, so indexes count the kept controllers, not the
        // attached ones.
        if (!controller->Initialize(QString::fromStdString(info.Guid), eventForm_, focusEventsOnly_, this)) continue;
        // The program's own device is never a game pad.
        if (controller->Name() == QLatin1String("KAQ")) continue;
        controllers_.push_back(std::move(controller));
    }
}

void cControllerList::CheckForEvents(int eventId) {
    for (int i = 1; i <= count(); ++i)
        if (cController* c = item(i); c->EventID() == eventId) c->CheckForChanges();
}

void cControllerList::Terminate() {
    controllers_.clear();
    eventForm_ = nullptr;
    focusEventsOnly_ = false;
}

cController* cControllerList::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return controllers_[static_cast<std::size_t>(index - 1)].get();
}

int cControllerList::Find(const QString& guid) const {
    // The comparison is exact, letter case included.
    for (int i = 1; i <= count(); ++i)
        if (item(i)->GUID() == guid) return i;
    return 0;
}

int cControllerList::IndexOfController(const cController* controller) const {
    for (int i = 1; i <= count(); ++i)
        if (item(i) == controller) return i;
    return 0;
}

void cControllerList::zElementChange(cController* controller, int element, bool pressed) {
    // Index 0 means the controller is not in the list, and the event is dropped.
    if (const int index = IndexOfController(controller)) emit ElementChange(index, element, pressed);
}

void cControllerList::zChangeBegin(cController* controller) {
    if (const int index = IndexOfController(controller)) emit ChangeBegin(index);
}

void cControllerList::zChangeEnd(cController* controller) {
    if (const int index = IndexOfController(controller)) emit ChangeEnd(index);
}

}  // namespace kaq::input
