/*
 * Frames a pair or a notice with eight blanks on both sides, also when the names are empty.
 */
#include "sheets/up_next_lines.h"

namespace kaq::sheets {
namespace {

const QString kPad(8, ' ');

}  // namespace

QString UpNextPair(const QString& right, const QString& left) {
    return kPad + right + QStringLiteral(" vs. ") + left + kPad;
}

QString UpNextNotice(const QString& notice) {
    return kPad + notice + kPad;
}

}  // namespace kaq::sheets
