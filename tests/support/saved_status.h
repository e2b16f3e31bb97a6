#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "engine/status_files.h"

namespace kaq::test {

// The flows of a sheet, each by its name, run on a fixture set up afresh for it.
template <class Fixture>
using Flows = std::vector<std::pair<const char*, std::function<void(Fixture&)>>>;

// After each flow the status the strip saves reads back whole: no save of the program is one its
// own start refuses as damaged.
template <class Fixture>
void ExpectEachFlowSavesAStatusThatReadsBack(Fixture& fixture, const Flows<Fixture>& flows) {
    for (const auto& [name, flow] : flows) {
        SCOPED_TRACE(name);
        fixture.SetUp();
        flow(fixture);
        ASSERT_TRUE(engine::SaveStatus(QStringLiteral("status")));
        QString why;
        EXPECT_TRUE(DecodeStatusFile(ReadWholeFile(StateFilePath(QStringLiteral("status"))).value_or(""), &why))
            << why.toStdString();
        fixture.TearDown();
    }
}

}  // namespace kaq::test
