#pragma once
#include <QString>
#include <deque>
#include <vector>

#include "pool/pool_sheet.h"

namespace kaq::elimination::test {

// The operator as the tests play him: each question takes the next answer (1 when none is
// left) and is kept as "title: text"; each notice is kept as "caption: text".
class ScriptedPrompter final : public pool::Prompter {
public:
    std::deque<int> answers;
    std::vector<QString> asked;
    std::vector<QString> told;

    int Ask(const QString& text, const QString&, const QString&, const QString& title) override {
        asked.push_back(title + QStringLiteral(": ") + text);
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(const QString& text, const QString& caption) override {
        told.push_back(caption + QStringLiteral(": ") + text);
    }
};

}  // namespace kaq::elimination::test
