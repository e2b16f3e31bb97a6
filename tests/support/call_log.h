#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace kaq::test {

// What a test's fakes of the later subsystems were asked, in order, one entry a call written
// "Interface.Operation" with its arguments after a space ("Engine.SaveStatus status").
using CallLog = std::vector<std::string>;

inline int CountOf(const CallLog& log, const std::string& call) {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
}

}  // namespace kaq::test
