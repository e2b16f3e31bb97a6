#pragma once
#include "link/assignment_import.h"

// The link's import of a collected assignment: the matches the walk stored become the strip's
// pool, DE bout or team match in one step.
namespace kaq::link {

class CyranoAssignmentImport final : public AssignmentImport {
public:
    void CyranoToKAQ(const ImportRequest& request) override;
};

// Installs the import for the program's run.
void InstallAssignmentImport();

}  // namespace kaq::link
