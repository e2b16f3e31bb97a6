/*
 * Replays a script against the real device code and prints what that code sends out. RunDevices
 * reads the lines and passes each command to a DevicesSession, which changes a fake device or a
 * piece of program state and, for input and lamps, makes one poll or update. The session then
 * waits for the device thread and prints the writes the fake boards collected, so output stands
 * next to the command that caused it. Key presses and lamp strings take another way: PrintingInput
 * prints them at the moment they are asked for. A bad line travels as a Malformed exception back
 * to RunDevices, which ends the run.
 */
#include "tools/devices/devices_runner.h"

#include <QComboBox>
#include <QWidget>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/box_transport.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/staged_lamps.h"
#include "engine/touch_decision.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/game_pads.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/repeater_boards.h"
#include "input/reset_all.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_ftdi_devices.h"
#include "support/fake_game_controllers.h"
#include "support/fake_hid.h"
#include "support/fake_ms_clock.h"
#include "support/fake_serial_ports.h"
#include "support/fake_tournament_link.h"

namespace kaq::tools {
namespace {

// The high four bits give the first digit and the low four the second: 60 is 3 * 16 + 12, so "3C".
std::string Hex(std::uint8_t v) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[v >> 4], digits[v & 15]};
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) {
        if (!out.empty()) out += ' ';
        out += Hex(b);
    }
    return out;
}

// What the devices code asks of operator input, printed as it happens; the lamp string then
// goes to the real repeater code.
class PrintingInput final : public OperatorInput {
public:
    explicit PrintingInput(std::ostream& out) : out_(out) {}
    bool quiet = true;  // while the buses are set up

    void SendKey(int vk) override {
        if (!quiet) out_ << "key " << vk << '\n';
    }
    void ToggleScoreSheet() override {
        if (!quiet) out_ << "scoresheet\n";
    }
    void WriteRelayRepeaters(const std::string& lights) override {
        if (!quiet) out_ << "lights " << lights << '\n';
        // Forwarded even while quiet, so the boards get their set-up writes; only the printed line
        // is held back.
        input::WriteRelayRepeaters(lights);
    }

private:
    std::ostream& out_;
};

// Thrown by the parsing helpers and the commands with the reason alone; RunDevices adds the line
// number.
struct Malformed {
    std::string reason;
};

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::optional<long> Number(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word has to be a number: "12x", an empty word and a value too large for long all
    // give nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both limits are allowed values. The message quotes the word as typed, so `what` names the
// argument for the script's writer.
long NumberIn(const std::string& text, long low, long high, const std::string& what) {
    const auto n = Number(text);
    if (!n || *n < low || *n > high)
        throw Malformed{what + " '" + text + "' must be " + std::to_string(low) + " to " + std::to_string(high)};
    return *n;
}

bool OnOff(const std::vector<std::string>& w) {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) throw Malformed{w[0] + " takes on or off"};
    return w[1] == "on";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Works through the text once. For "\x41" the index stands on 'x', the digits 4 and 1 give 16 * 4
// + 1 = 65, which is 'A', and the index moves on by two to the last digit; the loop's own step
// then leaves it.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) throw Malformed{"a lone backslash ends the text"};
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // The length is tested before each digit is read, so "\x4" at the end of the text
            // gives -1 for the missing digit and is refused.
            const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) throw Malformed{"\\x takes two hex digits"};
            out += static_cast<char>(16 * high + low);
            i += 2;
            break;
        }
        default: throw Malformed{std::string("unknown escape \\") + text[i] + " (\\r, \\n, \\\\ or \\xHH)"};
        }
    }
    return out;
}

// The strip's devices on fake buses, run by the real code; put back to rest when done.
class DevicesSession {
public:
    explicit DevicesSession(std::ostream& out) : out_(out), input_(out) {
        // What an earlier session left in the devices code goes first, before the new buses are
        // put in its place.
        input::ResetAll();
        input::DestroyRemoteWindow();
        input::UseFtdiDevices(&ftdi_);
        input::UseSerialPorts(&serial_);
        input::UseGameControllers(&pads_);
        engine::SetHidBus(&hid_);

        // All devices are plugged before the scan below, so that it can find them. The order in
        // `repeaters_` is also the order in which TakeWrites reports the boards.
        receiver_ = ftdi_.Plug(input::kReceiverDescription);
        repeaters_ = {{"ior4", ftdi_.Plug(input::kIor4Description)},
                      {"io8", ftdi_.Plug(input::kIo8Description)},
                      {"ft245r", ftdi_.Plug(input::kFt245rDescription)}};
        for (int i = 0; i < 2; ++i) {
            relayBoards_.push_back(hid_.Plug(engine::kRelayVendorId, engine::kRelayProductId));
            pads_.Plug("Pad " + std::to_string(i + 1));
        }

        // The remote window as a first start makes it: any transmitter, no assignable key.
        input::RemoteWindow* window = input::RemoteSettingsWindow();
        window->SetRemoteFilter(false, input::kDefaultRemoteCode);
        for (QComboBox* box : window->findChildren<QComboBox*>()) box->setCurrentIndex(0);
        BoardFocus().BoardActive = true;
        engine::SetClockHalted(true);
        engine::SoundModule().SoundOn = true;

        engine::OpenScoringDevice();
        input::ScanDevices();
        input::FinishDeviceScan();
        input::LoadGamePads(&padWindow_);
        // The set-up writes must have reached the fakes before they are thrown away, or they would
        // be printed under the script's first command. Printing is switched on last for the same
        // reason.
        input::WaitForDeviceThread();
        TakeWrites();  // what the scan's end sent is not the script's
        input_.quiet = false;
    }
    ~DevicesSession() {
        // The devices code is reset while the fake buses are still installed. The members, buses
        // included, are destroyed only after this body has run.
        input::ResetAll();
        engine::ResetBoxLink();
        engine::SetHidBus(nullptr);
        input::UseFtdiDevices(nullptr);
        input::UseSerialPorts(nullptr);
        input::UseGameControllers(nullptr);
        input::DestroyRemoteWindow();
    }

    void Line(std::string_view line) {
        // The line must hold at least one word, since w[0] is read without a test; RunDevices
        // skips blank lines before it calls.
        const std::vector<std::string> w = Words(line);
        const std::string& command = w[0];
        if (command == "ms") {
            if (w.size() != 2) throw Malformed{"ms takes one number"};
            clock_.Set(NumberIn(w[1], 0, 1'000'000'000'000, "time"));
        } else if (command == "board") {
            BoardFocus().BoardActive = OnOff(w);
        } else if (command == "list") {
            sheets_.fileListFocused = OnOff(w);
        } else if (command == "keypad") {
            link_.keyPadVisible = link_.keyPadButtonEnabled = OnOff(w);
        } else if (command == "halted") {
            engine::SetClockHalted(OnOff(w));
        } else if (command == "sound") {
            engine::SoundModule().SoundOn = OnOff(w);
        } else if (command == "only") {
            Only(w);
        } else if (command == "rx") {
            // The text is cut from the line itself, not from the words, because blanks count in
            // it. "rx " takes three characters, so the shortest line that is accepted has four.
            if (line.size() < 4 || line[2] != ' ') throw Malformed{"rx takes the text that arrives"};
            receiver_->Receive(Unescape(line.substr(3)));
            input::PollRemoteReceivers();
        } else if (command == "lamps") {
            Lamps(w);
        } else if (command == "button") {
            if (w.size() != 4) throw Malformed{"button takes a pad, a button and on or off"};
            auto& pad = Pad(w[1]);
            const int number = static_cast<int>(NumberIn(w[2], 1, 32, "button"));
            if (w[3] != "on" && w[3] != "off") throw Malformed{"button takes on or off last"};
            pad.Button(number, w[3] == "on");
            input::PollGamePads();
        } else if (command == "axis") {
            if (w.size() != 4) throw Malformed{"axis takes a pad, x or y, and a value"};
            auto& pad = Pad(w[1]);
            if (w[2] != "x" && w[2] != "y") throw Malformed{"axis '" + w[2] + "' must be x or y"};
            // The axes are an array with X at 0 and Y at 1. The value stays until the next axis
            // command for the same pad and axis.
            pad.now.Axes[w[2] == "x" ? 0 : 1] = static_cast<std::int32_t>(NumberIn(w[3], 0, 65535, "axis value"));
            input::PollGamePads();
        } else {
            throw Malformed{"unknown command '" + command + "'"};
        }
        // Boards are written on the device thread. Waiting here puts those writes under the right
        // command and keeps the lists still while they are read.
        input::WaitForDeviceThread();
        PrintWrites();
    }

private:
    void Only(const std::vector<std::string>& w) {
        if (w.size() != 2) throw Malformed{"only takes a transmitter code or off"};
        input::RemoteWindow* window = input::RemoteSettingsWindow();
        if (w[1] == "off") {
            // The code is handed back unchanged, so "off" ends the filtering and leaves the chosen
            // transmitter in the window.
            window->SetRemoteFilter(false, window->RemoteCode());
            return;
        }
        if (w[1].size() != 2 || HexDigit(w[1][0]) < 0 || HexDigit(w[1][1]) < 0)
            throw Malformed{"transmitter code '" + w[1] + "' must be two hex digits"};
        // Lower-case digits are accepted and stored in upper case: "3c" becomes "3C".
        window->SetRemoteFilter(true, QString::fromStdString(w[1]).toUpper());
    }

    // Each word is looked up in a table that ties its name to a member of StagedLamps. Lamps not
    // named are written as false, so "lamps" alone puts all eight out, and a repeated name does no
    // harm.
    void Lamps(const std::vector<std::string>& w) {
        struct Named {
            const char* name;
            bool engine::StagedLamps::*lamp;
        };
        static constexpr Named kLamps[] = {
            {"lv", &engine::StagedLamps::LeftValid},     {"rv", &engine::StagedLamps::RightValid},
            {"lo", &engine::StagedLamps::LeftOffTarget}, {"ro", &engine::StagedLamps::RightOffTarget},
            {"ls", &engine::StagedLamps::LeftSBC},       {"rs", &engine::StagedLamps::RightSBC},
            {"lb", &engine::StagedLamps::LeftBlocking},  {"rb", &engine::StagedLamps::RightBlocking},
        };
        std::vector<bool> lit(std::size(kLamps), false);
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::size_t k = 0;
            while (k < std::size(kLamps) && w[i] != kLamps[k].name) ++k;
            // Running past the table means the name is unknown. This is thrown before anything is
            // staged, so a bad line leaves the lamps as they were.
            if (k == std::size(kLamps)) throw Malformed{"unknown lamp '" + w[i] + "' (lv rv lo ro ls rs lb rb)"};
            lit[k] = true;
        }
        engine::StagedLamps lamps;
        for (std::size_t k = 0; k < std::size(kLamps); ++k) lamps.*kLamps[k].lamp = lit[k];
        engine::StageLamps(lamps);
        engine::UpdateRepeaterLights();
    }

    kaq::test::FakePadState& Pad(const std::string& text) {
        // Scripts count pads from 1 and the list from 0. The range check comes before the
        // subtraction, so the index is 0 or 1.
        return *pads_.pads[static_cast<std::size_t>(NumberIn(text, 1, 2, "pad") - 1)];
    }

    // The writes the boards took since the last look, in the order the writer sends them.
    std::vector<std::string> TakeWrites() {
        // Lines are grouped by board, the three FTDI boards first and then the relay boards, so
        // they don't tell which board was written first. Emptying the lists makes each write
        // appear once.
        std::vector<std::string> lines;
        for (auto& [name, board] : repeaters_) {
            for (const auto& bytes : board->writes)
                lines.push_back(name + " " +
                                (name == "ft245r" ? HexBytes(bytes) : std::string(bytes.begin(), bytes.end())));
            board->writes.clear();
        }
        for (std::size_t k = 0; k < relayBoards_.size(); ++k) {
            for (const auto& report : relayBoards_[k]->features)
                lines.push_back("hid " + std::to_string(k + 1) + " " + HexBytes(report));
            relayBoards_[k]->features.clear();
        }
        return lines;
    }
    void PrintWrites() {
        for (const std::string& line : TakeWrites()) out_ << line << '\n';
    }

    std::ostream& out_;
    kaq::test::FakeMsClock clock_{0};
    kaq::test::FakeFtdiDevices ftdi_;
    kaq::test::FakeSerialPorts serial_;
    kaq::test::FakeGameControllers pads_;
    kaq::test::FakeHidBus hid_;
    kaq::test::CallLog calls_;
    std::vector<std::string> linkCalls_;
    kaq::test::FakeCompetitionSheets sheets_{calls_};
    kaq::test::FakeTournamentLink link_{linkCalls_};
    PrintingInput input_;
    // The three installers come after the objects they point to. Members are destroyed in reverse
    // order, so each provider is taken out before its object goes.
    ScopedProvider<OperatorInput> inputInstalled_{&input_};
    ScopedProvider<CompetitionSheets> sheetsInstalled_{&sheets_};
    ScopedProvider<TournamentLink> linkInstalled_{&link_};
    std::shared_ptr<kaq::test::FakeFtdiDeviceState> receiver_;
    std::vector<std::pair<std::string, std::shared_ptr<kaq::test::FakeFtdiDeviceState>>> repeaters_;
    std::vector<std::shared_ptr<kaq::test::FakeHidDeviceState>> relayBoards_;
    QWidget padWindow_;
};

// Cuts blanks and tabs at both ends, and carriage returns at the back. A line of blanks comes out
// empty, which RunDevices relies on to skip it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    std::size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

}  // namespace

int RunDevices(std::istream& script, std::ostream& out, std::ostream& err) {
    DevicesSession session(out);
    std::string raw;
    for (int number = 1; std::getline(script, raw); ++number) {
        std::string_view line = raw;
        // Takes off the carriage return of a CR LF script, which would otherwise arrive as part of
        // the text of rx.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view look = Trimmed(line);
        if (look.empty() || look.front() == '#') continue;
        try {
            // From the command on, trailing blanks kept: they may be part of the text of rx.
            session.Line(line.substr(line.find_first_not_of(" \t")));
        } catch (const Malformed& m) {
            // Pushes the results out first, so that on a shared terminal they stand before the
            // error.
            out.flush();
            err << "line " << number << ": " << m.reason << '\n';
            return kDevicesMalformed;
        }
    }
    return 0;
}

}  // namespace kaq::tools
