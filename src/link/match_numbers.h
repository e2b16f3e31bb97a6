#pragma once
#include <QString>
#include <optional>

// Match and round numbers arrive as text. They compare as whole numbers, so "07" and "7" are the
// same match; text that is not a whole number never throws.
namespace kaq::link {

// A whole number in the text (blanks around it allowed), else nothing.
std::optional<long long> WholeNumber(const QString& text);

// The sign of a - b as numbers: 1, 0 or -1. Equal texts are equal; otherwise nothing when either
// is not a number, so the caller steps nowhere.
std::optional<int> CompareMatchNumbers(const QString& a, const QString& b);

}  // namespace kaq::link
