#pragma once
#include <QString>

#include "core/provider.h"
#include "link/link_state.h"

// Where a collected assignment becomes the strip's competition: the fencers, the pool, DE or
// team tables and their sheets. It reads the link's match list (CompetitionData().CyranoMatches)
// and sets Competition().FencerCount to the fencers it took in. The import comes with its own
// subsystem; until it is installed nothing is imported, so the link reports the assignment as
// complete rather than fencing an empty one.
namespace kaq::link {

struct ImportRequest {
    int MatchCount = 0;     // the last index of the list the walk stored
    bool Protocol = false;  // the matches came under the Cyrano protocol, one bout at a time
};

class AssignmentImport {
public:
    virtual ~AssignmentImport() = default;
    virtual void CyranoToKAQ(const ImportRequest& /*request*/) {}
};

inline AssignmentImport& Importer() {
    return Provider<AssignmentImport>::Get();
}

}  // namespace kaq::link
