#pragma once
#include "core/dialog.h"
#include "engine/bout_data.h"
#include "engine/tie_score.h"

#include <optional>

namespace kaq::board {

// frmTieScore, "Choose Priority": with the scores tied and no priority the referee gives
// priority to a side, or cancels and goes back to the bout.
class TieScoreWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit TieScoreWindow(QWidget* parent = nullptr);

    void Open();
    // Shows the window and waits, polling inputs and the scoring box, until it is answered.
    // The answer; engine::Bout().Priority is set for Left and Right and unchanged after Cancel.
    engine::TieScoreAnswer Ask();

protected:
    void frameClosed() override { Choose(std::nullopt); }

private:
    void Choose(std::optional<Side> priority);
};

}  // namespace kaq::board
