#pragma once
#include <QString>
#include <vector>

#include "board/layout_geometry.h"

// How the board's layout tables (src/board/layout_tables.cpp) are made: kaq-screens --derive
// derives every layout and writes the tables; the program only reads them.
namespace kaq::board {

// The layout as the arrangement rules give it from the reference layouts and the key sizes.
LayoutSpec DeriveLayout(const QString& name);

// Writes the C++ source of the frozen tables for the given layouts.
QString LayoutTablesSource(const std::vector<LayoutSpec>& layouts);

}  // namespace kaq::board
