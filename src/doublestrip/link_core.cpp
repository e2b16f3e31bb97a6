/*
 * Holds the lamp colours, the choice of which kept results the operator sees, and the shared
 * connection's sending, closing and reading. Received bytes collect in the reader until
 * TakeMessages parses and orders them. Both closing paths also forget the stream, so half a
 * message from one link cannot join bytes of the next.
 */
#include "doublestrip/link_core.h"

#include "platform/cp1252.h"

namespace kaq::doublestrip {

// The low byte is red and the next green, so yellow is 255 + 255 * 256 = 65535.
unsigned LampColour(Lamp lamp) {
    switch (lamp) {
    case Lamp::Black: return 0;
    case Lamp::Yellow: return 65535;
    case Lamp::Green: return 65280;
    case Lamp::Red: return 255;
    }
    return 0;
}

namespace {

// Kept in sight: neither unseen nor, the first, awaiting its master's answer on the link now open.
bool InSight(const LinkState& s, std::size_t i) {
    return s.Kept[i].Standing != KeptStanding::Quiet && !(i == 0 && s.KeptUnconfirmed);
}

}  // namespace

// The pointer leads into s.Kept and holds only until that vector changes. A token that matches no
// kept result falls through to the first in sight.
const ResultKept* AskedAbout(const LinkState& s) {
    if (!s.MasterElsewhere.isEmpty())
        for (const ResultKept& k : s.Kept)
            if (k.Result.Token == s.ElsewhereToken) return &k;
    for (std::size_t i = 0; i < s.Kept.size(); ++i)
        if (InSight(s, i)) return &s.Kept[i];
    return nullptr;
}

std::vector<ResultKept> AlsoInSight(const LinkState& s) {
    const ResultKept* asked = AskedAbout(s);
    std::vector<ResultKept> also;
    // Compared by address, so only the very entry asked about is left out.
    for (std::size_t i = 0; i < s.Kept.size(); ++i)
        if (&s.Kept[i] != asked && InSight(s, i)) also.push_back(s.Kept[i]);
    return also;
}

std::optional<quint16> LinkCore::Port() const {
    const std::optional<int> port = ChooseDSPort(choices_.Port);
    if (!port) return std::nullopt;
    return static_cast<quint16>(*port);
}

bool LinkCore::Send(const QString& text) {
    return connection_.Send(platform::ToCp1252(text));
}

void LinkCore::Close() {
    connection_.Close();
    ForgetStream();
}

void LinkCore::CloseLink() {
    connection_.CloseLink();
    ForgetStream();
}

std::vector<Message> LinkCore::TakeMessages() {
    std::vector<Message> messages;
    // Where the last message of the four kinds stands: what follows it of the others goes before it.
    std::size_t lastOfTheFour = 0;
    bool anyOfTheFour = false;
    while (reader_.HasMessage()) {
        std::optional<Message> message = ParseMessage(reader_.TakeMessage());
        if (!message) continue;
        if (!ShowsItReadsMore(*message)) {
            lastOfTheFour = messages.size();
            anyOfTheFour = true;
            messages.push_back(std::move(*message));
            continue;
        }
        if (!anyOfTheFour) {
            messages.push_back(std::move(*message));
            continue;
        }
        // A, x, y, B comes out as x, y, A, B: each insertion moves A one place on, and the index
        // follows it, so x stays before y.
        messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(lastOfTheFour), std::move(*message));
        ++lastOfTheFour;
    }
    return messages;
}

Lamp LinkCore::ShowConxState() {
    switch (connection_.CurrentState()) {
    case Connection::State::Closed: lamp_ = Lamp::Black; break;
    case Connection::State::Listening: lamp_ = Lamp::Yellow; break;
    case Connection::State::Connected: lamp_ = Lamp::Green; break;
    // Still connecting is a state of its own, not a failure.
    case Connection::State::Connecting: lamp_ = Lamp::Red; break;
    case Connection::State::Other:
        // This call still answers red after closing; the next one reads the state afresh.
        lamp_ = Lamp::Red;
        connection_.Close();
        break;
    }
    return lamp_;
}

}  // namespace kaq::doublestrip
