#pragma once
#include <QByteArray>
#include <vector>

namespace kaq::test {

// The messages in a stream from the scoreboard to a network remote, framed as a remote frames
// them: by the type byte, the fixed block lengths and the lengths of the texts. A tail that
// does not frame (a message not complete yet, or bytes of no message) is left in `rest`.
struct NetRemoteStream {
    std::vector<QByteArray> messages;
    QByteArray rest;
    bool broken = false;  // a byte that begins no message
};

inline NetRemoteStream FrameNetRemoteStream(const QByteArray& stream) {
    static const int kFixed[9] = {0, 5, 11, 5, 10, 6, 3, 7, 6};
    NetRemoteStream out;
    qsizetype at = 0;
    while (at < stream.size()) {
        const int type = static_cast<unsigned char>(stream[at]);
        if (type < 1 || type > 8) {
            out.broken = true;
            break;
        }
        qsizetype end = at + kFixed[type];
        bool whole = end <= stream.size();
        const int texts = type == 1 ? 13 : type == 6 ? 1 : 0;
        for (int i = 0; whole && i < texts; ++i) {
            whole = end + 4 <= stream.size();
            if (!whole) break;
            quint32 n = 0;
            for (int b = 3; b >= 0; --b) n = n << 8 | static_cast<unsigned char>(stream[end + b]);
            end += 4 + static_cast<qsizetype>(n);
            whole = end <= stream.size();
        }
        if (!whole) break;
        out.messages.push_back(stream.mid(at, end - at));
        at = end;
    }
    out.rest = stream.mid(at);
    return out;
}

// The type of each whole message.
inline std::vector<int> NetRemoteTypes(const NetRemoteStream& stream) {
    std::vector<int> types;
    for (const QByteArray& m : stream.messages) types.push_back(static_cast<unsigned char>(m[0]));
    return types;
}

}  // namespace kaq::test
