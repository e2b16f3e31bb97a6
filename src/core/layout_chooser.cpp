#include "core/layout_chooser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "core/board_window.h"
#include "core/common_services.h"
#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/layout_picker.h"
#include "core/splash_backdrop.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

ChooserInputs MachineInputs() {
    ChooserInputs inputs;
    inputs.ShiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    inputs.ScreenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    };
    return inputs;
}

ChooserInputs gInputs = MachineInputs();
QString gGivenLayout;
QPointer<Backdrop> gBackdrop;
QPointer<Splash> gSplash;

// Lets window and timer events run until `done` says so; nothing else is polled before
// start-up. Leaves early when the application is quitting.
template <typename Signal, typename Sender>
void WaitForEvents(Sender* sender, Signal signal, const std::function<bool()>& done) {
    if (done()) return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    // A quitting application ends every event loop with a non-zero code.
    while (!done() && !QCoreApplication::closingDown())
        if (loop.exec() != 0) break;
}

void AskOperator() {
    auto* picker = new ManualRez;
    picker->openDialog();
    WaitForEvents(picker, &ManualRez::picked, [picker] { return picker->Answered(); });
    delete picker;
}

}  // namespace

void ChooseRez() {
    if (!gGivenLayout.isEmpty()) {
        if (QWidget* board = Board().CreateScoreboard(gGivenLayout)) board->show();
        return;
    }
    LayoutChoiceState& choice = LayoutChoice();
    // One choice per run; the layout never changes afterwards.
    if (!choice.LayoutName.isEmpty()) return;

    if (!gBackdrop) {
        gBackdrop = new Backdrop;
        gSplash = new Splash(gBackdrop);
    }
    choice.RezChosen = false;
    gSplash->Place(GetWorkAreaTwips());

    choice.TwipsPerPixelX = platform::kTwipsPerPixel;
    choice.TwipsPerPixelY = platform::kTwipsPerPixel;
    const QSize screen = gInputs.ScreenSize();
    choice.RezWidth = screen.width();
    choice.RezHeight = screen.height();

    bool asked = false;
    if (gInputs.ShiftHeld()) {
        AskOperator();
        asked = true;
    }
    // After the picker its own answer decides: it has just written or removed the saved
    // choice, and a stale file left by a failed write must not override it.
    DecideLayout(choice, asked ? QString() : ReadSavedChoice(RezDefaultPath()));

    if (QWidget* board = Board().CreateScoreboard(choice.LayoutName))
        if (!board->isVisible()) board->show();
}

void UseLayout(const QString& layoutName) {
    gGivenLayout = layoutName;
}

bool SplashRunning() {
    return gSplash && gSplash->Running();
}

void FinishSplash() {
    if (!gSplash) return;
    gSplash->Finish();
    ShowBackdrop(MainModule().BackdropKept);
}

void WaitForSplash(const std::function<void()>& eachPass) {
    if (!gSplash) return;
    gSplash->Start();
    // The splash's own timers bring the next event within 20 ms: waiting for it spins nothing.
    while (SplashRunning() && !QCoreApplication::closingDown()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (eachPass) eachPass();
    }
    FinishSplash();
}

void ShowBackdrop(bool visible) {
    MainModule().BackdropKept = visible;
    if (!gBackdrop || (gSplash && gSplash->OnShow())) return;
    if (visible) {
        gBackdrop->show();
        gBackdrop->SendToBack();
    } else {
        gBackdrop->hide();
    }
}

Backdrop* BackdropWindow() {
    return gBackdrop;
}
Splash* SplashAnimation() {
    return gSplash;
}

ChooserInputs& ChooserEnvironment() {
    return gInputs;
}

void ResetLayoutChooser() {
    delete gBackdrop.data();
    MainModule().BackdropKept = false;
    gInputs = MachineInputs();
    gGivenLayout.clear();
    ResetLayoutChoice();
}

}  // namespace kaq
