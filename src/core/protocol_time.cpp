#include "core/protocol_time.h"

#include <QtGlobal>

namespace kaq {

int ProtocolPercentFrom(const QByteArray& text) {
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    return ok && percent >= kShortestProtocolPercent && percent <= 100 ? percent : 100;
}

int ProtocolPercent() {
    // Read once: a timer started early and one started late run at the same length.
    static const int percent = ProtocolPercentFrom(qgetenv("KAQ_PROTOCOL_TIME_PERCENT"));
    return percent;
}

}  // namespace kaq
