/*
 * Shows which of ten connections between the two fencers' lines and the strip are closed, as lines
 * painted on a small window. The window is created on first use and kept in gDiagnostics; hiding
 * it does not lose the segments' state. DrawDiagnosticLine finds a segment by name, sets its flag
 * and asks for a repaint, and paintEvent draws from the flags. After DestroyDiagnosticsWindow the
 * next call that needs the window builds a new one with every connection open.
 */
#include "core/diagnostics.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <vector>

#include "core/common_services.h"
#include "core/dialog.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

// The two fencers' three lines each, and the ten connections between them and the strip.
class DiagnosticsWin final : public KaqDialog {
public:
    // The name is the key callers pass in; the ends stay in twips and are turned into pixels at
    // each paint.
    struct Segment {
        const char* name;
        int x1, y1, x2, y2;  // twips
        bool closed = false;
    };

    DiagnosticsWin() : KaqDialog(QStringLiteral("frmDiagnostics")) {
        setWindowTitle(QStringLiteral("Diagnostic View"));
        setFixedSize(Px(4125), Px(2745));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);

        auto* bar = new QLabel(this);
        bar->setObjectName(QStringLiteral("shpStrip"));
        bar->setGeometry(Px(360), Px(1815), Px(3375), Px(375));
        bar->setStyleSheet(
            QStringLiteral("background-color: %1; border-radius: 6px;").arg(FromWindowsColour(0x0080C0FF).name()));
        auto* strip = NamedLabel(QStringLiteral("Label10"), QStringLiteral("Strip"), this);
        strip->setGeometry(Px(480), Px(1860), Px(3135), Px(285));
        strip->setAlignment(Qt::AlignCenter);
        // Dark letters: white ones vanish on the light bar.
        QPalette stripText = strip->palette();
        stripText.setColor(QPalette::WindowText, Qt::black);
        strip->setPalette(stripText);

        struct Terminal {
            const char* name;
            const char* text;
            int left, top;
        };
        static constexpr Terminal kTerminals[] = {
            {"LA", "A", 480, 120},  {"LB", "B", 480, 600},  {"LC", "C", 480, 1320},
            {"RA", "A", 3360, 120}, {"RB", "B", 3360, 600}, {"RC", "C", 3360, 1320},
        };
        for (const Terminal& t : kTerminals) {
            auto* label = NamedLabel(QString::fromLatin1(t.name), QString::fromLatin1(t.text), this);
            label->setGeometry(Px(t.left), Px(t.top), Px(255), Px(285));
            label->setAlignment(Qt::AlignCenter);
            terminals_.push_back(label);
        }

        cmdDiag = new QPushButton(QStringLiteral("Hide Diagnostics"), this);
        cmdDiag->setObjectName(QStringLiteral("cmdDiag"));
        cmdDiag->setGeometry(Px(1200), Px(2265), Px(1725), Px(420));
        // This one-pixel button takes the focus in showView, so that it does not rest on cmdDiag.
        cmdNothing = new QPushButton(this);
        cmdNothing->setObjectName(QStringLiteral("cmdNothing"));
        cmdNothing->setGeometry(0, 0, 1, 1);
        cmdNothing->setFlat(true);

        setTakesBoard(false);
        setDefaultButton(cmdDiag);
        setPointerOnDefault(false);
        connect(cmdDiag, &QPushButton::clicked, this, [] { ToggleDiagnostics(); });
    }

    // Does not go through openDialog, which would activate the window and move the focus to the
    // default button.
    void showView() {
        markOpen(true);
        // The scoreboard keeps the keys: the view is shown without taking them.
        placeTopMost(false);
        cmdNothing->setFocus(Qt::OtherFocusReason);
    }

    // The match is exact, letter case included, and an unknown name gives null, which callers must
    // check. The pointer is into the window's own array and dies with the window.
    Segment* find(const QString& name) {
        for (Segment& s : segments_)
            if (name == QLatin1String(s.name)) return &s;
        return nullptr;
    }

    void raiseTerminals() {
        for (QLabel* l : terminals_) l->raise();
    }

    QPushButton* cmdDiag;
    QPushButton* cmdNothing;

protected:
    // The window is black, so an open connection drawn in black is invisible and only closed ones
    // show. The labels are child widgets and therefore cover the line ends.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Segment& s : segments_) {
            painter.setPen(QPen(s.closed ? QColor(Qt::yellow) : QColor(Qt::black), 3));
            painter.drawLine(Px(s.x1), Px(s.y1), Px(s.x2), Px(s.y2));
        }
    }
    // Turns off the base dialog's handling, where a key may flip a marked box or Return may press
    // the default; keys go on to the focused widget.
    bool keyPreview(QKeyEvent*) override { return false; }

private:
    // Adding half a pixel rounds to the nearest for positive values. At 15 twips a pixel, 1000
    // gives 1007 / 15 = 67, where plain division gives 66.
    static int Px(int twips) { return (twips + platform::kTwipsPerPixel / 2) / platform::kTwipsPerPixel; }

    // The right side mirrors the left about x = 2040, so paired x values add up to 4080: 600 with
    // 3480, 840 with 3240, 1920 with 2160. Keep this when moving a line.
    std::array<Segment, 10> segments_{{
        {"LtoLA", 600, 840, 600, 240},
        {"LtoLC", 600, 840, 600, 1320},
        {"RtoRA", 3480, 840, 3480, 240},
        {"RtoRC", 3480, 840, 3480, 1320},
        {"LtoRA", 840, 720, 3240, 240},
        {"LtoRC", 840, 720, 3240, 1320},
        {"RtoLA", 3240, 720, 840, 240},
        {"RtoLC", 3240, 720, 840, 1320},
        {"LtoS", 840, 720, 1920, 1800},
        {"RtoS", 3240, 720, 2160, 1800},
    }};
    std::vector<QLabel*> terminals_;
};

// QPointer turns null when the window is deleted, which is what lets Diagnostics() build a fresh
// one.
QPointer<DiagnosticsWin> gDiagnostics;

DiagnosticsWin* Diagnostics() {
    if (!gDiagnostics) gDiagnostics = new DiagnosticsWin;
    return gDiagnostics;
}

}  // namespace

QWidget* DiagnosticsWindow() {
    return Diagnostics();
}

void ToggleDiagnostics() {
    DiagnosticsWin* view = Diagnostics();
    if (view->isVisible())
        view->hide();
    else
        view->showView();
}

// Asks without creating the window, unlike DiagnosticLineClosed.
bool DiagnosticsVisible() {
    return gDiagnostics && gDiagnostics->isVisible();
}

// Works while the view is hidden too, creating it if need be, so a later showing has the current
// state. Unknown names are ignored, and a repeated report of the same state causes no repaint.
void DrawDiagnosticLine(const QString& line, bool closed) {
    if (auto* segment = Diagnostics()->find(line); segment && segment->closed != closed) {
        segment->closed = closed;
        Diagnostics()->update();
    }
}

bool DiagnosticLineClosed(const QString& line) {
    const auto* segment = Diagnostics()->find(line);
    return segment && segment->closed;
}

// Changes the stacking order only: the closed flags stay as they are.
void ResetDiagnosticLights() {
    if (gDiagnostics) gDiagnostics->raiseTerminals();
}

// The window has no parent to delete it, so it is deleted here; with no window this does nothing.
void DestroyDiagnosticsWindow() {
    delete gDiagnostics.data();
}

}  // namespace kaq
