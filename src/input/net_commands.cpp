#include "input/net_commands.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "board/remote_endpoint.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/clock_steps.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "input/board_controls.h"
#include "input/key_poll.h"
#include "input/net_remote.h"
#include "input/remote_command_notice.h"
#include "input/remote_window.h"
#include "platform/window_place.h"

namespace kaq::input {
namespace {

// The commands that are one key of the dispatcher.
constexpr std::array<std::pair<std::string_view, int>, 28> kKeyCommands{{
    {"Go", 13},
    {"Left+", 37},
    {"Right+", 39},
    {"Left-", 122},
    {"Right-", 123},
    {"Mute", 81},
    {"Reset", 71},
    {"Card Left", 188},
    {"Card Right", 190},
    {"1 Period", 49},
    {"2 Periods", 50},
    {"3 Periods", 51},
    {"1 Min Rest", 113},
    {"5 Min Rest", 114},
    {"10 Min Rest", 121},
    {"Flip Sides", 70},
    {"Score Sheet", 66},
    {"Configure Settings", 67},
    {"Reset Clock Only", 84},
    {"Non-Combativity", 35},
    {"Manual Priority", 80},
    {"Manual Period", 74},
    {"Diagnostic View", 86},
    {"Call Tech", 219},
    {"Call Med", 221},
    {"Reset P Clock", 187},
    {"Revert P Clock", 189},
    {"Show DE KeyPad", 75},
}};

constexpr std::array<std::pair<std::string_view, Weapon>, 3> kWeaponCommands{{
    {"Foil", Weapon::Foil},
    {"Epee", Weapon::Epee},
    {"Saber", Weapon::Sabre},
}};

constexpr std::array<std::pair<std::string_view, NetCommand::Kind>, 8> kDirectCommands{{
    {"Skip Bout", NetCommand::Kind::SkipBout},
    {"Auto Score Epee", NetCommand::Kind::AutoScoreEpee},
    {"Tap-Click", NetCommand::Kind::TapClick},
    {"Shut-Off PC", NetCommand::Kind::ShutOffPC},
    {"ClearAll", NetCommand::Kind::ClearAll},
    {"SwitchKAQ", NetCommand::Kind::SwitchKAQ},
    {"QuitKAQ", NetCommand::Kind::QuitKAQ},
    {"RemoteAuth", NetCommand::Kind::RemoteAuth},
}};

// Every word that is a whole command, shortest first, with the command it is.
struct CommandWord {
    std::string_view Text;
    NetCommand Command;
};
constexpr std::size_t kWordCount = kKeyCommands.size() + kWeaponCommands.size() + kDirectCommands.size();
constexpr std::array<CommandWord, kWordCount> kWordsByLength = [] {
    std::array<CommandWord, kWordCount> words{};
    std::size_t n = 0;
    for (const auto& [word, key] : kKeyCommands) words[n++] = {word, {.kind = NetCommand::Kind::Key, .Key = key}};
    for (const auto& [word, weapon] : kWeaponCommands)
        words[n++] = {word, {.kind = NetCommand::Kind::Weapon, .Weapon = weapon}};
    for (const auto& [word, kind] : kDirectCommands) words[n++] = {word, {.kind = kind}};
    std::sort(words.begin(), words.end(),
              [](const CommandWord& a, const CommandWord& b) { return a.Text.size() < b.Text.size(); });
    return words;
}();
constexpr std::size_t kLongestWord = kWordsByLength.back().Text.size();
// Where the words of each length begin in kWordsByLength; past the longest, the end.
constexpr std::array<std::size_t, kLongestWord + 2> kFirstWordOfLength = [] {
    std::array<std::size_t, kLongestWord + 2> first{};
    std::size_t at = 0;
    for (std::size_t length = 0; length < first.size(); ++length) {
        while (at < kWordCount && kWordsByLength[at].Text.size() < length) ++at;
        first[length] = at;
    }
    return first;
}();

constexpr int kTallBoardTwips = 12000;
constexpr int kMoveFieldWidth = 5;

// A 16-bit whole number, spaces around it allowed.
std::optional<int> Short(QStringView text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767) return std::nullopt;
    return value;
}

NetCommand Malformed() {
    return {.kind = NetCommand::Kind::Malformed};
}

NetCommand Volume(QStringView level) {
    const std::optional<int> value = Short(level);
    // The slider takes 0 to 10; anything else is no level.
    if (!value || *value < 0 || *value > 10) return Malformed();
    return {.kind = NetCommand::Kind::Volume, .Level = *value};
}

NetCommand Move(QStringView command) {
    const int dx = Short(command.mid(4, kMoveFieldWidth)).value_or(0);
    const int dy = Short(command.mid(4 + kMoveFieldWidth, kMoveFieldWidth)).value_or(0);
    return {.kind = NetCommand::Kind::Move, .Dx = dx, .Dy = dy};
}

// The value of the ASCII digit at `at`, or -1.
int DigitAt(QStringView text, qsizetype at) {
    const char16_t c = text[at].unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// m:ss.ff, read in place. As a whole-text pattern with "$" it was also taken with one line end
// after it, and so it still is.
NetCommand SetClock(QStringView time) {
    if (time.size() == 8 && time[7] == u'\n') time.chop(1);
    if (time.size() != 7 || time[1] != u':' || time[4] != u'.') return Malformed();
    const int m = DigitAt(time, 0);
    const int s10 = DigitAt(time, 2);
    const int s1 = DigitAt(time, 3);
    const int f10 = DigitAt(time, 5);
    const int f1 = DigitAt(time, 6);
    if (m < 0 || s10 < 0 || s10 > 5 || s1 < 0 || f10 < 0 || f1 < 0) return Malformed();
    const std::int64_t ms = m * 60000LL + (s10 * 10 + s1) * 1000LL + (f10 * 10 + f1) * 10LL;
    return {.kind = NetCommand::Kind::SetClock, .ClockMs = ms};
}

// A running clock is halted first, where the board's input allows it.
void HaltClock() {
    if (!engine::Clock().ClockHalted) engine::StartStopClock();
}

void SkipBout() {
    Sheets().ShowSheet(Competition().CompetitionMode);
    Sheets().SkipBout();
}

void ToggleAutoEpeeScoring() {
    const bool on = !engine::Parameters().AutoEpeeScoringOn;
    engine::Parameters().AutoEpeeScoringOn = on;
    engine::TimeDefaults().AutoEpeeDefault = on;
}

void SetVolume(int level) {
    if (QSlider* slider = VolumeSlider()) {
        slider->setValue(level);  // its change handler sets every sound's volume
        return;
    }
    for (int slot = 0; slot < engine::kSoundSlotCount; ++slot) engine::SetVolume(slot, level);
}

void TapClick() {
    const QPoint at = QCursor::pos();
    QWidget* target = QApplication::widgetAt(at);
    if (!target) return;
    const QPointF local = target->mapFromGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The press may have closed the window under the pointer.
    target = QApplication::widgetAt(at);
    if (!target) return;
    QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(at), QPointF(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void MovePointer(int dx, int dy) {
    const QWidget* board = BoardWindow();
    const bool tall = board && platform::PixelsToTwips(board->height()) > kTallBoardTwips;
    QCursor::setPos(QCursor::pos() + QPoint(ScaledPointerStep(dx, tall), ScaledPointerStep(dy, tall)));
}

void RemoteAuth(int socket) {
    SendNetRemote(NetRemoteMessage::HandshakeReply, socket);
    auto& net = NetRemote();
    if (net.NetRemoteOn && net.NetRemoteSocket == socket) net.ControlGranted = true;
}

// A command that ends the program, the machine or the competition waits behind a notice the
// operator can cancel: any device on the venue's network may have sent it.
void AfterNotice(const QString& command, int socket, std::function<void()> carryOut) {
    AnnounceRemoteCommand(command, NetRemoteEndpoint().PeerAddress(socket), std::move(carryOut));
}

void Act(const NetCommand& c, int socket) {
    // The commands that end the program or its competition: only for a remote granted control.
    const bool granted = NetRemote().ControlGranted && NetRemote().NetRemoteSocket == socket;
    switch (c.kind) {
    case NetCommand::Kind::Key: SendKey(c.Key, true); break;
    case NetCommand::Kind::Weapon: engine::SetWeapon(c.Weapon, engine::WeaponChange::Asked); break;
    case NetCommand::Kind::SkipBout: SkipBout(); break;
    case NetCommand::Kind::AutoScoreEpee: ToggleAutoEpeeScoring(); break;
    case NetCommand::Kind::Volume: SetVolume(c.Level); break;
    case NetCommand::Kind::TapClick: TapClick(); break;
    case NetCommand::Kind::Move: MovePointer(c.Dx, c.Dy); break;
    case NetCommand::Kind::SetClock: engine::SetClockTime(c.ClockMs); break;
    case NetCommand::Kind::ShutOffPC:
        if (!granted) break;
        AfterNotice(QStringLiteral("Shut-Off PC"), socket, [] {
            HaltClock();
            // Only a program that could quit now turns the machine off.
            if (engine::Clock().ClockHalted) TurnOffPC();
        });
        break;
    case NetCommand::Kind::ClearAll:
        if (!granted) break;
        AfterNotice(QStringLiteral("ClearAll"), socket, [] {
            HaltClock();
            if (engine::Clock().ClockHalted) Settings().ClearAllOrUndo();
        });
        break;
    case NetCommand::Kind::SwitchKAQ:
        if (!granted) break;
        AfterNotice(QStringLiteral("SwitchKAQ"), socket, [] {
            HaltClock();
            Confirm().EditionSwitchRequested = true;
            if (!SwitchToOtherEdition()) Confirm().EditionSwitchRequested = false;
        });
        break;
    case NetCommand::Kind::QuitKAQ:
        if (!granted) break;
        AfterNotice(QStringLiteral("QuitKAQ"), socket, [] {
            HaltClock();
            QuitProgram();
        });
        break;
    case NetCommand::Kind::RemoteAuth: RemoteAuth(socket); break;
    case NetCommand::Kind::Nothing:
    case NetCommand::Kind::Malformed: break;
    }
}

}  // namespace

NetCommand ParseNetRemoteCommand(QStringView command) {
    if (command.startsWith(QLatin1String("Volume"))) return Volume(command.sliced(6));
    if (command.startsWith(QLatin1String("Move"))) return Move(command);
    if (command.startsWith(QLatin1String("SetClock"))) return SetClock(command.sliced(8));
    // Only the words of the command's length are compared, letter by letter.
    const qsizetype length = command.size();
    if (length > static_cast<qsizetype>(kLongestWord)) return {};
    for (std::size_t i = kFirstWordOfLength[length]; i < kFirstWordOfLength[length + 1]; ++i)
        if (command == QLatin1String(kWordsByLength[i].Text.data(), length)) return kWordsByLength[i].Command;
    return {};
}

int ScaledPointerStep(int step, bool tallBoard) {
    if (!tallBoard) return step;
    const int threeHalves = 3 * step;  // twice the scaled step
    if (threeHalves % 2 == 0) return threeHalves / 2;
    // Halfway between two whole numbers: the even one.
    const int below = (threeHalves - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

void DoNetRemoteCommand(QString text, int socket) {
    static const QString kRemoteAuth = QStringLiteral("RemoteAuth");
    const QChar separator(1);
    // The commands are read where they stand in the text: none is copied out of it.
    const QStringView all(text);
    for (qsizetype at = 0; at < all.size();) {
        auto& net = NetRemote();
        if (!net.NetRemoteOn && all.sliced(at) != kRemoteAuth) return;
        const qsizetype cut = all.indexOf(separator, at);
        const QStringView command = cut < 0 ? all.sliced(at) : all.sliced(at, cut - at);
        at = cut < 0 ? all.size() : cut + 1;
        // Only the controller's own commands keep its control: a stranger's would keep a vanished
        // controller's for ever. A "RemoteAuth" restarts the time-out when its answer grants control.
        if (command != kRemoteAuth) {
            if (socket != net.NetRemoteSocket) return;
            RestartNetRemoteTimer();
        }
        const NetCommand c = ParseNetRemoteCommand(command);
        if (c.kind == NetCommand::Kind::Malformed) return;
        Act(c, socket);
    }
}

}  // namespace kaq::input
