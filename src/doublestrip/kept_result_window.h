#pragma once
#include "core/dialog.h"
#include "doublestrip/link_controller.h"

class QLabel;
class QPushButton;

// "Double Strip Result": a result fenced on this strip that its master has not taken, with the
// bout's two names and score, up until the master takes it or the organiser answers: from Make
// Final when no link could carry it, or once the link that carried it brought no answer in time.
// Every other result kept is named beneath it, and comes up in its turn once that one is answered.
// When a link names that master from another computer than the one that handed the bout out, the
// organiser says here whether the master is there now. It never takes the keyboard from the
// scoreboard.
namespace kaq::doublestrip {

class KeptResultWindow final : public KaqDialog {
    Q_OBJECT
public:
    explicit KeptResultWindow(LinkController& link, QWidget* parent = nullptr);

    // Up with the kept result's words, or down when there is none.
    void Refresh();

private:
    LinkController& link_;
    QLabel* lblKeptResult_ = nullptr;
    QPushButton* cmdAnswer_ = nullptr;
    QPushButton* cmdMasterElsewhere_ = nullptr;
};

// What the window says of `result`, kept for its master; `refused`: the master will not take it;
// `masterElsewhere`: the host another link naming that master came from, if any; `behind`: the
// other results kept.
QString KeptResultText(const DoneMessage& result, bool refused, const QString& masterElsewhere = {},
                       const std::vector<ResultKept>& behind = {});

}  // namespace kaq::doublestrip
