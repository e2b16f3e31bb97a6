// A datagram of the tournament software, any bytes: the acceptance and the reading of its
// sections, then the receiver with the link waiting for an assignment.
#include <QApplication>
#include <QByteArray>
#include <cstdint>

#include "link/cyrano_link.h"
#include "link/cyrano_message.h"
#include "pool/pool_progress.h"
#include "settings/config_screen.h"

namespace {

class QuietSocket final : public kaq::link::CyranoSocket {
public:
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }
    void Close() override {}
    bool Send(const QByteArray&, const QString&, quint16) override { return true; }
};

class NoFencingTime final : public kaq::link::FencingTimeSocket {
public:
    bool Connected() const override { return false; }
    bool Connecting() const override { return false; }
    void Connect(const QString&, quint16) override {}
    void Close() override {}
    void Send(const QByteArray&) override {}
};

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_cyrano_datagrams";
    static char* argv[] = {name, nullptr};
    static const QApplication* app = new QApplication(argc, argv);
    (void)app;
    using namespace kaq::link;
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Accepted a = AcceptDatagram(datagram);
    if (a.Record.has_value() != (a.Why == Refusal::None)) __builtin_trap();
    if (a.Record) {
        // What was read writes back into text that reads into the same record.
        kaq::CyranoRecord r = *a.Record;
        const QString text = SerializeCyranoMessage(r, 'F');
        const QStringList parts = text.split(QLatin1Char('%'));
        if (parts.size() != 4 || ParseCyranoMessage(parts[0], parts[1], parts[2]) != r) __builtin_trap();
    }
    static QuietSocket socket;
    static NoFencingTime fencingTime;
    // Each run starts from the program's reset state and a fresh link: made here once, and again
    // by every run as it ends, so what a run takes it gives back and the fuzzer sees no leak to
    // search for.
    static CyranoLink* link = [] {
        kaq::pool::ResetAll();
        auto* made = new CyranoLink(socket, fencingTime);
        made->Reset();
        return made;
    }();
    kaq::settings::TheConfigScreen().ClickModeBox(kaq::settings::ConfigScreen::ModeBox::Cyrano, true);
    // The screen tells the installed link; this one reads the boxes itself.
    link->ApplyModeBoxes();
    link->OnDatagram(datagram, QStringLiteral("127.0.0.1"));
    link->FencingTimeSettled();
    link->OnDatagram(datagram, QStringLiteral("127.0.0.1"));
    if (link->Data().Traffic.Taken + link->Data().Traffic.Dropped() != 2) __builtin_trap();
    kaq::pool::ResetAll();
    link->Reset();
    return 0;
}
