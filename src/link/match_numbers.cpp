/*
 * Compares match numbers held as text by their value, with no answer when differing texts are not
 * both whole numbers.
 */
#include "link/match_numbers.h"

namespace kaq::link {

std::optional<long long> WholeNumber(const QString& text) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<int> CompareMatchNumbers(const QString& a, const QString& b) {
    // Equal texts match even without being numbers; "07" and "7" differ here but compare as 0
    // below.
    if (a == b) return 0;
    const std::optional<long long> x = WholeNumber(a);
    const std::optional<long long> y = WholeNumber(b);
    if (!x || !y) return std::nullopt;
    return *x > *y ? 1 : (*x < *y ? -1 : 0);
}

}  // namespace kaq::link
