#pragma once
// Where a named control of a DE sheet stands in its window, for a test that clicks the sheet of a
// program it started: this process lays out a sheet of its own and asks.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "elimination/de_sheet_window.h"
#include "elimination/de_tableau.h"
#include "sheets/prompter.h"

namespace kaq::test {

// The centre of control `name` (its object name) of the sheet of `tableSize` (8 or 16); a null
// point when the sheet has no such control.
inline QPoint DeSheetControl(int tableSize, const QString& name) {
    sheets::MessagePrompter prompter;
    elimination::DeTableau tableau(prompter);
    const elimination::DeSheetWindow window(tableau, tableSize);
    const QWidget* control = window.findChild<QWidget*>(name);
    return control ? control->mapTo(&window, control->rect().center()) : QPoint();
}

}  // namespace kaq::test
