#pragma once
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace kaq::gallery {

// Called with a dialog window while it is up in its typical state.
using Look = std::function<void(QWidget* window)>;

// One dialog window of the program: `show` opens it in a typical state (the time editor with
// 1:23 left and a running P-clock, the message box with two lines and two buttons, ...),
// hands it to `look` while it is up and closes it again.
struct DialogShot {
    QString Name;  // the window's objectName
    std::function<void(const Look& look)> Show;
};

// Every dialog window, in the order of the folders that own them.
const std::vector<DialogShot>& Dialogs();

// Fresh shared state and the stand-ins the windows read (a scoreboard with the fencers'
// names, a clock that moves only when told). Each shot runs between one BeginStage and
// EndStage, which takes every window down again.
void BeginStage();
void EndStage();

}  // namespace kaq::gallery
