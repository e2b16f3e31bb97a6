#pragma once
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "sheets/prompter.h"

namespace kaq::sheets::test {

// The operator as the tests play him: each question takes the next answer (1 when none is
// left) and is kept as "title: text"; each notice is kept as "caption: text".
class ScriptedPrompter final : public Prompter {
public:
    std::deque<int> answers;
    std::vector<QString> asked;
    std::vector<QString> told;
    std::function<void()> meanwhile;  // what the operator does while the next question is up

    int Ask(const QString& text, const QString&, const QString&, const QString& title) override {
        asked.push_back(title + QStringLiteral(": ") + text);
        if (auto act = std::exchange(meanwhile, nullptr)) act();
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(const QString& text, const QString& caption) override {
        told.push_back(caption + QStringLiteral(": ") + text);
    }
};

}  // namespace kaq::sheets::test
