#pragma once
#include <vector>

#include "core/status_record.h"

// The tournament link's matches of its assignment, kept with the competition's status: the link
// changes them through these.
namespace kaq::competition {

void SetLinkMatches(std::vector<CyranoRecord> matches);
// Match `index`, the list growing to hold it.
void StoreLinkMatch(int index, const CyranoRecord& match);

}  // namespace kaq::competition
