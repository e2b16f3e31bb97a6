#pragma once
#include <QString>
#include <QStringList>

namespace kaq::board {

// Makes the named layout the scoreboard the layout choice creates, and fills the services and
// display hooks that show the bout on it. An unknown name falls back to DERIZ1920x1080.
void RegisterScoreboard(const QString& layoutName);

}  // namespace kaq::board
