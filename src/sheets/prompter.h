#pragma once
#include <QString>

// What a competition sheet asks the operator, and the notices it gives; tests answer for the
// operator.
namespace kaq::sheets {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A question with one or two buttons (a caption of one blank hides its button): 1 for the
    // first button, 2 for the second. Scoring goes on while it waits.
    virtual int Ask(const QString& text, const QString& okCaption, const QString& cancelCaption,
                    const QString& title) = 0;
    // A notice that does not wait.
    virtual void Tell(const QString& text, const QString& caption) = 0;
};

// The program's message box and toast.
class MessagePrompter final : public Prompter {
public:
    int Ask(const QString& text, const QString& okCaption, const QString& cancelCaption, const QString& title) override;
    void Tell(const QString& text, const QString& caption) override;
};

}  // namespace kaq::sheets
