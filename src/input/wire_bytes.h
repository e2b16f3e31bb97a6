#pragma once
#include <QByteArray>
#include <initializer_list>

namespace kaq::input {

// A message's bytes written out one by one (network remotes, video replay).
inline QByteArray WireBytes(std::initializer_list<char> bytes) {
    return QByteArray(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kaq::input
