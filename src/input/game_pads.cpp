/*
 * Turns game-pad presses into synthetic keys. LoadGamePads creates the controller list and a
 * reader timer; each tick runs PollGamePads, which fetches fresh device states and passes every
 * listed controller's event to DirectXEvent8_DXCallback. The list then reports changed elements to
 * GamePadElementChange, which updates the shared state table and, for a press, lets GamePadButton
 * choose the key. The timer runs only while a controller is listed, so code that rebuilds the list
 * has to call KeepReading afterwards. Until LoadGamePads has run, a rescan or a poll does nothing.
 */
#include "input/game_pads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "core/operator_input.h"
#include "engine/bout_data.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "input/game_controllers.h"
#include "input/remote_devices.h"
#include "platform/game_controllers.h"
#include "platform/untraced.h"

namespace kaq::input {
namespace {

// Pads are read this often while any is listed: a press reaches the key scan within it.
constexpr int kPadReadMs = 10;
constexpr int kClearedOnLoad = 49;

// Guarded pointers, because the list belongs to the application object and the timer to the list:
// when a parent is destroyed they read null here instead of dangling.
struct GamePadHost {
    QPointer<cControllerList> List;
    QPointer<QTimer> Reader;
};

GamePadHost& Host() {
    static GamePadHost host;
    return host;
}

void SendKey(int vk) {
    Input().SendKey(vk);
}

// Reads only while there is a pad: an idle program without one sleeps.
void KeepReading() {
    GamePadHost& host = Host();
    if (!host.Reader) return;
    // Starting a timer that already runs just restarts its interval, so this may follow any load
    // or rescan.
    if (host.List && host.List->count() > 0)
        host.Reader->start();
    else
        host.Reader->stop();
}

}  // namespace

std::array<bool, kGamePadStateSize>& GamePadState() {
    static std::array<bool, kGamePadStateSize> state{};
    return state;
}

void GamePadButton(int button) {
    // Button 9 has no case in either table, so pressing the shift sends no key itself.
    if (GamePadState()[kShiftButton]) {
        switch (button) {
        case 1: SendKey(188); break;
        case 2: SendKey(84); break;
        case 3: SendKey(190); break;
        case 4: SendKey(70); break;
        case 5:
        case 6:
        case 7:
        case 8: Input().ToggleScoreSheet(); break;
        case 10: SendKey(71); break;
        case 33:
        // Both directions of the X axis send the same key, 87, while the Y axis tells its
        // directions apart.
        case 34: SendKey(87); break;
        case 35: SendKey(38); break;
        case 36: SendKey(40); break;
        default: break;
        }
        return;
    }
    switch (button) {
    case 1: SendKey(69); break;
    case 2: SendKey(13); break;
    case 3: SendKey(81); break;
    case 4: SendKey(67); break;
    case 5: SendKey(37); break;
    case 6: SendKey(39); break;
    case 7:
        SendKey(8);
        SendKey(37);
        break;
    case 8:
        SendKey(8);
        SendKey(39);
        break;
    case 10:
        if (engine::Clock().ClockHalted) SendKey(82);
        break;
    default: break;
    }
}

void GamePadElementChange(int, int element, bool pressed) {
    if (element < 0 || element >= kGamePadStateSize) return;
    // Stored before the command is chosen, because GamePadButton reads the shift from this table.
    GamePadState()[static_cast<std::size_t>(element)] = pressed;
    if (pressed) GamePadButton(element);
}

cControllerList* Controllers() {
    return Host().List;
}

void LoadGamePads(QWidget* eventForm) {
    GamePadHost& host = Host();
    // A second load reuses the list; connecting the handler again would send each key twice.
    if (!host.List) {
        host.List = new cControllerList(QCoreApplication::instance());
        QObject::connect(host.List, &cControllerList::ElementChange, host.List, &GamePadElementChange);
    }
    if (!host.Reader) {
        host.Reader = new QTimer(host.List);
        host.Reader->setInterval(kPadReadMs);
        QObject::connect(host.Reader, &QTimer::timeout, host.Reader, &PollGamePads);
    }
    host.List->Initialize(eventForm, false);
    auto& state = GamePadState();
    std::fill(state.begin(), state.begin() + kClearedOnLoad, false);
    KeepReading();
}

void RescanGamePads() {
    if (!Host().List) return;
    Host().List->RescanForDevices();
    KeepReading();
}

void DirectXEvent8_DXCallback(int eventId) {
    auto& sound = engine::SoundModule();
    const int entry = engine::FindSoundByEvent(eventId);
    // The second limit caps the slot number whatever SoundCount says. The search goes on after a
    // match, since several slots can hold the same entry.
    for (int slot = 0; slot < engine::StartUpFiles().SoundCount && slot < engine::kSoundSlotCount; ++slot) {
        if (sound.SoundBuffers[static_cast<std::size_t>(slot)] != entry) continue;
        engine::StopSound(entry);
        engine::FreeSound(entry);
    }
    if (cControllerList* list = Controllers()) list->CheckForEvents(eventId);
}

void PollGamePads() {
    cControllerList* list = Controllers();
    if (!list || list->count() == 0) return;
    GameControllersInUse().Update();
    // Each controller's own event: its handle is read and compared.
    std::vector<int> events;
    // The ids are collected first, so a handler that rebuilds the list during a callback cannot
    // disturb this walk.
    for (int i = 1; i <= list->count(); ++i) events.push_back(list->item(i)->EventID());
    for (const int id : events) DirectXEvent8_DXCallback(id);
}

// Untraced: every reset releases the controllers, and a fuzz case opens none.
KAQ_UNTRACED void ReleaseGamePads() {
    GamePadHost& host = Host();
    if (host.List) {
        host.List->Terminate();
        // This also deletes the timer, which is the list's child; with the host emptied below, a
        // later LoadGamePads builds both anew.
        delete host.List.data();
    }
    host = {};
}

}  // namespace kaq::input
