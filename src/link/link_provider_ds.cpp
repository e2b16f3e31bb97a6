// The link provider's part for the double strip: a result fenced on the partner strip.
#include "link/link_provider.h"

namespace kaq::link {

void LinkProvider::ReportPartnerResult(int bout, const PartnerResultMarks& marks) {
    if (!On()) return;
    link_.SendDSResultToCyrano(bout, marks);
}

}  // namespace kaq::link
