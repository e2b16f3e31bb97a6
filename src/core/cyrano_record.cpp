// CyranoRecord's copies, kept out of the fuzzer's tracing (status_record.h). Flattened so that the
// copies of its texts are made here, untraced, rather than in traced helpers out of line.
#include "core/status_record.h"
#include "platform/untraced.h"

namespace kaq {

[[gnu::flatten]] KAQ_UNTRACED CyranoRecord::CyranoRecord() = default;
[[gnu::flatten]] KAQ_UNTRACED CyranoRecord::CyranoRecord(const CyranoRecord&) = default;
[[gnu::flatten]] KAQ_UNTRACED CyranoRecord::CyranoRecord(CyranoRecord&&) noexcept = default;
[[gnu::flatten]] KAQ_UNTRACED CyranoRecord& CyranoRecord::operator=(const CyranoRecord&) = default;
[[gnu::flatten]] KAQ_UNTRACED CyranoRecord& CyranoRecord::operator=(CyranoRecord&&) noexcept = default;
[[gnu::flatten]] KAQ_UNTRACED CyranoRecord::~CyranoRecord() = default;

}  // namespace kaq
