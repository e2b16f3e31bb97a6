#include "tools/replay/replay_runner.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/box_transport.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"
#include "platform/hid.h"
#include "platform/lamp_port.h"
#include "platform/ms_clock.h"

namespace kaq::tools {
namespace {

using namespace kaq::engine;

// The largest repeat count: about 14 hours of samples, far beyond any bout.
constexpr long long kMaxRepeat = 100'000'000;

// A scoring box whose reports the replay queues one by one.
class ScriptedBox final : public platform::HidDevice {
public:
    explicit ScriptedBox(std::deque<std::vector<std::uint8_t>>& queue) : queue_(queue) {}
    int ReadReport(std::uint8_t* buffer, std::size_t size, int) override {
        if (queue_.empty()) return 0;
        const std::vector<std::uint8_t> report = std::move(queue_.front());
        queue_.pop_front();
        const std::size_t n = std::min(size, report.size());
        std::copy_n(report.begin(), n, buffer);
        return static_cast<int>(n);
    }
    bool SetFeature(const std::uint8_t*, std::size_t) override { return true; }
    void Flush() override { queue_.clear(); }

private:
    std::deque<std::vector<std::uint8_t>>& queue_;
};

// A bus with the one box plugged in.
class ScriptedBus final : public platform::HidBus {
public:
    std::deque<std::vector<std::uint8_t>> queue;

    std::vector<platform::HidDeviceInfo> Enumerate(std::uint16_t, std::uint16_t) override {
        return {{"replay-box", kBoxVendorId, kBoxProductId}};
    }
    std::unique_ptr<platform::HidDevice> Open(const std::string& path) override {
        if (path != "replay-box") return nullptr;
        return std::make_unique<ScriptedBox>(queue);
    }
};

class ScriptedClock final : public platform::MsClock {
public:
    std::int64_t now = 0;
    std::int64_t nowMs() const override { return now; }
};

// The scoreboard of the replay: score and clock redraws are handed on; nothing else is shown.
class ReplayView final : public ScoreboardView {
public:
    ReplayView(std::function<void()> onScores, std::function<void()> onClock)
        : onScores_(std::move(onScores)), onClock_(std::move(onClock)) {}
    void ShowScores() override { onScores_(); }
    void ShowClock() override { onClock_(); }

private:
    std::function<void()> onScores_;
    std::function<void()> onClock_;
};

// The parallel port of the lamp repeater: each byte written is handed to `onByte`.
class ReportingLampPort final : public platform::LampPort {
public:
    explicit ReportingLampPort(std::function<void(std::uint8_t)> onByte) : onByte_(std::move(onByte)) {}
    void Write(std::uint16_t, std::uint8_t value) override { onByte_(value); }
    std::vector<std::uint16_t> Addresses() override { return {}; }

private:
    std::function<void(std::uint8_t)> onByte_;
};

// The recorded session's weapon, whoever has the board.
void SelectWeapon(Weapon weapon) {
    if (engine::Bout().Weapon != weapon) engine::SetWeapon(weapon, engine::WeaponChange::LoadingBout);
}

// One replay: a fresh engine on a scripted box and clock, put back to rest when done.
class ReplaySession {
public:
    ReplaySession(std::ostream& out, std::function<void()> poll) : out_(out), poll_(std::move(poll)) {
        engine::ResetAll();
        // The automatic reset delay and time-up re-arm delay as the program starts with them.
        TimeDefaults().ResetDelaySecs = 3;
        TimeDefaults().TimeExpDelaySecs = 5;
        SetFIETimings();
        ApplyTimeDefaults();
        SoundModule().SoundOn = true;
        Parameters().AutoEpeeScoringOn = true;  // as the program starts
        engine::SetClockHalted(true);
        SetScoringDisarmed(false);
        RepeaterPorts() = RepeaterPortSettings{.UseLptRepeater = true};
        SetLampPort(&port_);
        viewInstalled_.emplace(&view_);
        lastScores_ = {engine::Bout().ScoreLeft, engine::Bout().ScoreRight};
        lastClock_ = MinutesSecondsText(engine::Clock().TimeLeftMs);

        SetMsTimerSource(&clock_);
        SetHidBus(&bus_);
        // The first poll finds and opens the box (which flushes its queue) before any sample.
        PollBoxAndClock();
    }
    ~ReplaySession() {
        ResetBoxLink();  // the box handle refers to the bus: close it first
        SetHidBus(nullptr);
        SetMsTimerSource(nullptr);
        SetLampPort(nullptr);
        engine::ResetAll();
    }

    void Sample(std::uint8_t a, std::uint8_t b) {
        index_ = next_++;
        // Samples are 0.5 ms apart: the millisecond clock moves on every second one.
        clock_.now = index_ / 2;
        bus_.queue.push_back({0, seq_, 0, a, b});
        seq_ = static_cast<std::uint8_t>(seq_ + 1);
        if (poll_)
            poll_();
        else
            PollBoxAndClock();
    }

    // The operator's start and stop: the one clock key toggles, so a start of a running clock
    // (or a stop of a halted one) does nothing.
    void ClockCommand(bool start) {
        if (engine::Clock().ClockHalted == start) StartStopClock();
    }

    void Finish() { out_ << "end " << index_ << ' ' << int(lastByte_) << '\n'; }

private:
    void OnScores() {
        const std::pair<int, int> now{engine::Bout().ScoreLeft, engine::Bout().ScoreRight};
        if (now == lastScores_) return;
        lastScores_ = now;
        out_ << "score " << now.first << ' ' << now.second << '\n';
    }

    void OnClock() {
        const QString text = MinutesSecondsText(engine::Clock().TimeLeftMs);
        if (text == lastClock_) return;
        lastClock_ = text;
        out_ << "clock " << text.toStdString() << '\n';
    }

    void OnLptByte(std::uint8_t value) {
        if (value == lastByte_) return;
        lastByte_ = value;
        out_ << index_ << ' ' << int(value) << '\n';
    }

    std::ostream& out_;
    std::function<void()> poll_;
    ScriptedBus bus_;
    ScriptedClock clock_;
    ReportingLampPort port_{[this](std::uint8_t value) { OnLptByte(value); }};
    ReplayView view_{[this] { OnScores(); }, [this] { OnClock(); }};
    std::optional<ScopedProvider<ScoreboardView>> viewInstalled_;
    std::uint8_t seq_ = 0;
    std::uint8_t lastByte_ = 0;  // all lamps out
    long long next_ = 0;
    long long index_ = -1;
    std::pair<int, int> lastScores_;
    QString lastClock_;
};

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    while (!(s = Trim(s)).empty()) {
        const auto end = s.find_first_of(" \t");
        words.push_back(s.substr(0, end));
        if (end == std::string_view::npos) break;
        s.remove_prefix(end);
    }
    return words;
}

bool ParseHexByte(std::string_view word, std::uint8_t& value) {
    if (word.size() != 2) return false;
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + 2, v, 16);
    if (ec != std::errc{} || ptr != word.data() + 2) return false;
    value = static_cast<std::uint8_t>(v);
    return true;
}

std::string Quote(std::string_view word) {
    std::string q;
    q.reserve(word.size() + 2);
    q += '\'';
    q.append(word);
    q += '\'';
    return q;
}

// One parsed line: a weapon choice, a clock start or stop, or a run of one sample.
struct Command {
    std::optional<Weapon> weapon;
    int clock = -1;  // 1 start, 0 stop
    std::uint8_t a = 0, b = 0;
    long long repeat = 0;
};

// Empty on success, else the reason the line is malformed.
std::string Parse(const std::vector<std::string_view>& w, Command& cmd) {
    if (w[0] == "weapon") {
        static constexpr std::pair<std::string_view, Weapon> kNames[3] = {
            {"foil", Weapon::Foil}, {"epee", Weapon::Epee}, {"sabre", Weapon::Sabre}};
        if (w.size() != 2) return "weapon takes one name: foil, epee or sabre";
        for (const auto& [name, weapon] : kNames)
            if (w[1] == name) cmd.weapon = weapon;
        if (!cmd.weapon) return "unknown weapon " + Quote(w[1]) + " (foil, epee or sabre)";
        return {};
    }
    if (w[0] == "clock") {
        if (w.size() == 2 && w[1] == "start") cmd.clock = 1;
        if (w.size() == 2 && w[1] == "stop") cmd.clock = 0;
        if (cmd.clock < 0) return "clock takes start or stop";
        return {};
    }
    if (w.size() > 3) return "too many fields: expected 'AA BB' or 'AA BB *N'";
    if (!ParseHexByte(w[0], cmd.a)) return Quote(w[0]) + " is neither a command nor a port A byte of two hex digits";
    if (w.size() < 2) return "missing the port B byte";
    if (!ParseHexByte(w[1], cmd.b)) return "port B byte " + Quote(w[1]) + " is not two hex digits";
    cmd.repeat = 1;
    if (w.size() == 3) {
        const std::string_view n = w[2];
        if (n.size() < 2 || n[0] != '*') return "repeat " + Quote(n) + " must be '*' and a count";
        const auto [ptr, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), cmd.repeat);
        if (ec != std::errc{} || ptr != n.data() + n.size())
            return "repeat count " + Quote(n.substr(1)) + " is not a number";
        if (cmd.repeat < 1 || cmd.repeat > kMaxRepeat) return "repeat count must be 1 to " + std::to_string(kMaxRepeat);
    }
    return {};
}

}  // namespace

int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::function<void()>& poll) {
    ReplaySession session(out, poll);
    std::string line;
    long lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        Command cmd;
        if (const std::string reason = Parse(Words(text), cmd); !reason.empty()) {
            out.flush();
            err << "line " << lineNo << ": " << reason << '\n';
            return kReplayMalformed;
        }
        if (cmd.weapon) {
            SelectWeapon(*cmd.weapon);
            continue;
        }
        if (cmd.clock >= 0) {
            session.ClockCommand(cmd.clock == 1);
            continue;
        }
        for (long long i = 0; i < cmd.repeat; ++i) session.Sample(cmd.a, cmd.b);
    }
    session.Finish();
    return 0;
}

}  // namespace kaq::tools
