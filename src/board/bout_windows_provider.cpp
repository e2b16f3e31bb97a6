/*
 * Turns the engine's requests about the windows around the bout into calls on the window objects
 * the board owns. Each method looks its window up anew and does nothing when the lookup gives
 * null, so a request made before the windows are built, or after they are destroyed, has no
 * effect. No window pointer is kept here between calls.
 */
#include "board/bout_windows_provider.h"

#include "board/break_window.h"
#include "board/engine_dialogs.h"
#include "board/pause2of3_window.h"
#include "board/priority_window.h"
#include "board/tie_score_window.h"
#include "board/time_editor_window.h"

namespace kaq::board {

void BoutWindowsProvider::ShowTimeEditor() {
    if (TimeEditorWindow* w = TheTimeEditorWindow()) w->Open();
}

void BoutWindowsProvider::ShowBreak(engine::BreakKind kind) {
    if (BreakWindow* w = TheBreakWindow(static_cast<int>(kind))) w->Open();
}

void BoutWindowsProvider::ShowPause2of3() {
    if (Pause2of3Window* w = ThePause2of3Window()) w->Open();
}

void BoutWindowsProvider::RedrawPause2of3() {
    if (Pause2of3Window* w = ThePause2of3Window()) w->Refresh();
}

void BoutWindowsProvider::HidePause2of3() {
    if (Pause2of3Window* w = ThePause2of3Window()) w->HideWindow();
}

void BoutWindowsProvider::HideTimeEditor() {
    if (TimeEditorWindow* w = TheTimeEditorWindow()) w->HideWindow();
}

void BoutWindowsProvider::ShowPriorityWindow() {
    if (PriorityWindow* w = ThePriorityWindow()) w->ShowForDraw();
}

void BoutWindowsProvider::HidePriorityWindow() {
    if (PriorityWindow* w = ThePriorityWindow()) w->HideForDraw();
}

}  // namespace kaq::board
