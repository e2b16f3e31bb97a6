#pragma once
#include <QString>
#include <QStringList>

namespace kaq::board {

// Puts the scoreboard where the rest of the program reaches it: the layout chooser creates it
// through Registered().CreateScoreboard (the engine redraws it through engine::View(), see
// InstallEngineViews). With a layout name (tests, tools, a run without the chooser) the layout
// choice also creates that layout; an unknown name falls back to DERIZ1920x1080.
void RegisterScoreboard(const QString& layoutName = QString());

}  // namespace kaq::board
