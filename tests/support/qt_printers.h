#pragma once
#include <QString>
#include <ostream>

// Failure messages show Qt strings, and lists of them, as their text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
