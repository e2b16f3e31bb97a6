// A datagram of the tournament software, any bytes: the acceptance and the reading of its
// sections, then the receiver with the link waiting for an assignment.
#include <QApplication>
#include <QByteArray>
#include <QStringView>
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
    void ReadWaiting() override {}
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
    // The input where it lies: the link holds the datagram no longer than the run (its queue is
    // emptied by the settling and the reset below).
    const QByteArray datagram =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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
    // Each datagram is counted once: taken when it read as a record, else as the one reason it
    // was refused. A record without "no refusal", or none with it, counts twice or not at all.
    const TrafficCounts& counts = link->Data().Traffic;
    if (counts.Taken + counts.Dropped() != 2 || (counts.Taken != 0 && counts.Taken != 2)) __builtin_trap();
    if (counts.Taken != 0) {
        // What was read writes back into text that reads into the same record.
        kaq::CyranoRecord& r = link->Data().CyranoReceived;
        const QString text = SerializeCyranoMessage(r, 'F');
        const QStringView view(text);
        const qsizetype right = view.indexOf(QLatin1Char('%')) + 1;
        const qsizetype left = view.indexOf(QLatin1Char('%'), right) + 1;
        const qsizetype end = view.indexOf(QLatin1Char('%'), left);
        if (right == 0 || left == 0 || end < 0 || view.indexOf(QLatin1Char('%'), end + 1) >= 0 ||
            ParseCyranoMessage(view.first(right - 1), view.sliced(right, left - 1 - right),
                               view.sliced(left, end - left)) != r)
            __builtin_trap();
    }
    kaq::pool::ResetAll();
    link->Reset();
    return 0;
}
