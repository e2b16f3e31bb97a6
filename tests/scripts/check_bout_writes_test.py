#!/usr/bin/env python3
"""scripts/check-bout-writes on a copy of src/: the tree as it is passes, and each planted write
to the bout outside the engine fails it, while reads and the engine's own writes do not."""
import sys

from planted_writes import main

# (file to plant in, planted code, whether the check must fail)
CASES = [
    ("src/link/planted.cpp", "void F() { engine::Bout().Weapon = Weapon::Epee; }", True),
    ("src/elimination/planted.cpp", "void F() { auto& b = engine::Bout(); b.ScoreLeft += 1; }", True),
    ("src/doublestrip/planted.cpp", "void F() { engine::BoutView().CardLeftColour = 0; }", True),
    ("src/pool/planted.cpp", "void F() { ++kaq::engine::Clock().CurrentPeriod; }", True),
    ("src/tools/replay/planted.cpp", "void F() { engine::Bout().Priority.reset(); }", True),
    ("src/competition/planted.cpp", "void F() { std::optional<Side>& p = engine::Bout().Priority; }", True),
    ("src/input/planted.cpp", "void F(bool l) { (l ? engine::Bout().ScoreLeft : engine::Bout().ScoreRight) = 1; }",
     True),
    ("src/settings/planted.cpp", "void F() { auto& v = engine::BoutView(); std::swap(v.MinsText, v.SecsText); }",
     True),
    ("src/tools/screens/planted.cpp", "void F() { engine::Lamps().LampLeftValid = true; }", True),
    ("src/tools/devices/planted.cpp", "void F(bool engine::LampState::*m) { auto& l = engine::Lamps(); l.*m = true; }",
     True),
    ("src/input/planted.cpp", "void F() { engine::BoxLink().ReportSeq++; }", True),
    ("src/board/planted.cpp", "void F() { engine::LampTimers().LampReset.On = false; }", True),
    ("src/input/planted.cpp", "void F() { engine::Samples().Queue.clear(); }", True),
    ("src/link/planted.cpp", "bool F() { return engine::Bout().ScoreLeft == 3 || engine::Clock().TimeLeftMs <= 0; }",
     False),
    ("src/input/planted.cpp", "int F() { const auto& l = engine::Lamps(); return l.LampLeftValid + l.*m; }", False),
    ("src/board/planted.cpp", "void F(Board& b) { b.Lamps().LampLeftValid = true; }", False),
    ("src/link/planted.cpp", "void F() { const auto& b = engine::Bout(); int s = b.ScoreLeft; s = 2; }", False),
    ("src/link/planted.cpp", "// engine::Bout().ScoreLeft = 1;\nconst char* t = \"engine::Bout().ScoreLeft = 1\";",
     False),
    ("src/engine/planted.cpp", "void F() { Bout().ScoreLeft = 1; }", False),
]


if __name__ == "__main__":
    sys.exit(main("check-bout-writes", CASES))
