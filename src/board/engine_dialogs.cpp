/*
 * Owns the windows of the bout clock and holds the layout helpers they share. BuildEngineDialogs
 * fills a single static set of pointers, the The... functions read from it, and
 * DestroyEngineDialogs empties it. Before building and after destroying, the lookups return null,
 * which callers must check.
 */
#include "board/engine_dialogs.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>

#include "board/break_window.h"
#include "board/pause2of3_window.h"
#include "board/scoreboard.h"
#include "board/tie_score_window.h"
#include "board/time_editor_window.h"
#include "board/time_input_window.h"
#include "core/dialog.h"
#include "engine/best_of3_pause.h"
#include "engine/time_dialogs.h"
#include "engine/time_editor.h"

namespace kaq::board {
namespace {

using engine::BreakKind;

// QPointer turns null when its window is deleted elsewhere, so a lookup gives null rather than a
// dangling pointer. The breaks are indexed by the value of BreakKind, which therefore has to lie
// in 0 to 3.
struct Windows {
    QPointer<TimeInputWindow> timeInput;
    QPointer<TimeEditorWindow> timeEditor;
    std::array<QPointer<BreakWindow>, 4> breaks;
    QPointer<Pause2of3Window> pause;
    QPointer<TieScoreWindow> tieScore;
};

Windows& All() {
    static Windows w;
    return w;
}

BreakWindow* Break(BreakKind kind) {
    return All().breaks[static_cast<std::size_t>(kind)];
}

}  // namespace

namespace dialog_layout {

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QFont Font(const QString& family, double points, bool bold) {
    return PixelFont(family, PointsToPixels(points), bold);
}

QFont FontPx(const QString& family, int pixels, bool bold) {
    return PixelFont(family, pixels, bold);
}

// Tries sizes one pixel at a time from largestPx down and keeps the first at which the text fits.
// Size 10 is the floor and is used unmeasured, so a very long text can still be wider than the
// label.
void SetFittedText(QLabel* label, const QString& text, int largestPx) {
    constexpr int kSmallestPx = 10;
    QFont font = label->font();
    // The width is read now, so the label must already have its final geometry.
    const int room = label->contentsRect().width();
    int pixels = largestPx;
    for (; pixels > kSmallestPx; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setText(text);
}

void SetBack(QWidget* w, unsigned winColour) {
    QPalette p = w->palette();
    const QColor c = FromWindowsColour(winColour);
    // Plain widgets, entry fields and buttons take their background from different palette roles,
    // so all three are set.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetFore(QWidget* w, unsigned winColour) {
    QPalette p = w->palette();
    const QColor c = FromWindowsColour(winColour);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QString BoardCaption(const QString& name) {
    const Scoreboard* board = CurrentBoard();
    if (!board) return {};
    QWidget* control = board->findChild<QWidget*>(name);
    // The text is read as a Qt property, so labels and buttons work alike; a control without that
    // property gives an empty string.
    return control ? control->property("text").toString() : QString();
}

}  // namespace dialog_layout

void BuildEngineDialogs() {
    Windows& w = All();
    if (!w.timeInput) w.timeInput = new TimeInputWindow();
    // The editor is handed the entry window, so that one must be created first. Windows that
    // already exist are kept, which makes a second call harmless.
    if (!w.timeEditor) w.timeEditor = new TimeEditorWindow(w.timeInput);
    for (BreakKind kind : {BreakKind::Rest, BreakKind::FiveMinutes, BreakKind::TenMinutes, BreakKind::AutoReset}) {
        auto& slot = w.breaks[static_cast<std::size_t>(kind)];
        if (!slot) slot = new BreakWindow(kind);
    }
    if (!w.pause) w.pause = new Pause2of3Window();
    if (!w.tieScore) w.tieScore = new TieScoreWindow();
}

TimeEditorWindow* TheTimeEditorWindow() {
    return All().timeEditor;
}
TimeInputWindow* TheTimeInputWindow() {
    return All().timeInput;
}
BreakWindow* TheBreakWindow(int kind) {
    return Break(static_cast<BreakKind>(kind));
}
Pause2of3Window* ThePause2of3Window() {
    return All().pause;
}
TieScoreWindow* TheTieScoreWindow() {
    return All().tieScore;
}

void DestroyEngineDialogs() {
    Windows& w = All();
    // Taken down in the reverse order: the editor was given the entry window's pointer, so it goes
    // first.
    delete w.timeEditor.data();
    delete w.timeInput.data();
    for (auto& b : w.breaks) delete b.data();
    delete w.pause.data();
    delete w.tieScore.data();
    w = Windows{};
}

}  // namespace kaq::board
