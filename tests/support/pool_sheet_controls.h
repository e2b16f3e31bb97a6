#pragma once
// Where a named control of the pool sheet of up to eight fencers stands in its window, for a test
// that clicks the sheet of a program it started: this process lays out a sheet of its own and asks.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "pool/pool_sheet.h"
#include "pool/pool_sheet_window.h"
#include "pool/sheet_layout.h"
#include "sheets/prompter.h"

namespace kaq::test {

// The centre of control `name` (its object name); a null point when the sheet has no such control.
inline QPoint PoolSheetControl(const QString& name) {
    sheets::MessagePrompter prompter;
    pool::PoolSheet sheet(prompter, pool::Pool8Layout().Rows);
    const pool::PoolSheetWindow window(sheet, pool::Pool8Layout());
    const QWidget* control = window.findChild<QWidget*>(name);
    return control ? control->mapTo(&window, control->rect().center()) : QPoint();
}

}  // namespace kaq::test
