#!/usr/bin/env python3
"""scripts/check-competition-writes on a copy of src/: the tree as it is passes, and each planted
write to the competition's state in the configuration, the link, the double strip or a tool fails it, while reads,
the owners' own writes and other folders' do not."""
import sys

from planted_writes import main

# (file to plant in, planted code, whether the check must fail)
CASES = [
    ("src/link/planted.cpp", "void F() { Competition().CompetitionMode = CompetitionMode::Pool; }", True),
    ("src/doublestrip/planted.cpp", "void F() { competition::Counts().DETableSize = 8; }", True),
    ("src/doublestrip/planted.cpp", "void F() { pool::Progress().ImportedOrder = {}; }", True),
    ("src/tools/dialogs/planted.cpp", "void F() { auto& c = Competition(); c.FencerCount = 2; }", True),
    ("src/link/planted.cpp", "void F() { CompetitionData().CyranoMatches.resize(3); }", True),
    ("src/settings/planted.cpp", "void F() { auto& c = Competition(); c.CompetitionMode = CompetitionMode::Team; }",
     True),
    ("src/settings/planted.cpp", "void F() { Competition().TeamBout = 0; }", True),
    ("src/settings/planted.cpp", "bool F() { return Competition().FencerCount == 0; }", False),
    ("src/link/planted.cpp", "void F() { FencerRecord& f = kaq::Competition().Fencers[0]; }", True),
    ("src/link/planted.cpp", "std::vector<CyranoRecord>& M() { return CompetitionData().CyranoMatches; }", True),
    ("src/link/planted.cpp", "int F() { const auto& c = Competition(); return c.FencerCount + Counts().PoolSize; }",
     False),
    ("src/link/planted.cpp", "const TeamData& T() { return CompetitionData().Team; }", False),
    ("src/pool/planted.cpp", "void F() { competition::Counts().PoolSize = 2; }", False),
    ("src/competition/planted.cpp", "void F() { Competition().FencerCount = 2; }", False),
    ("src/link/planted.cpp", "void F(Sheet& s) { s.Counts().PoolSize = 2; }", False),
]

if __name__ == "__main__":
    sys.exit(main("check-competition-writes", CASES))
