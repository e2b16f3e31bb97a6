#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <vector>

#include "core/main_loop.h"
#include "core/message_box.h"
#include "support/fake_operator_input.h"

namespace kaq::test {

// Operator input whose poll answers the message box that waits: it keeps the question's text
// and presses the first button (`answer` 1) or the second (any other value).
class MessageAnswerer : public FakeOperatorInput {
public:
    using FakeOperatorInput::FakeOperatorInput;

    int answer = 1;
    std::vector<QString> questions;

    void PollInput() override {
        FakeOperatorInput::PollInput();
        PollSoon();  // the box's own events may all be served: come back without one
        QWidget* box = OpenMessageBox();
        if (!box) return;
        questions.push_back(box->windowTitle() + ": " + box->findChild<QLabel*>("lblMessage")->text());
        box->findChild<QPushButton*>(answer == 1 ? "OKButton" : "CancelButton")->click();
    }
};

}  // namespace kaq::test
