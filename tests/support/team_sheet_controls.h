#pragma once
// Where a named control of the team sheet ("Team Round") stands in its window, for a test that
// clicks the sheet of a program it started: this process lays out a sheet of its own and asks.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "elimination/team_match.h"
#include "elimination/team_sheet_window.h"
#include "sheets/prompter.h"

namespace kaq::test {

// The centre of control `name` (its object name); a null point when the sheet has no such control.
inline QPoint TeamSheetControl(const QString& name) {
    sheets::MessagePrompter prompter;
    elimination::TeamMatch match(prompter);
    const elimination::TeamSheetWindow window(match);
    const QWidget* control = window.findChild<QWidget*>(name);
    return control ? control->mapTo(&window, control->rect().center()) : QPoint();
}

}  // namespace kaq::test
