#include "link/ft_reply.h"

#include <cstring>

#include "platform/cp1252.h"

namespace kaq::link {
namespace {

constexpr std::string_view kMessageEnd = "MessageEnd";
constexpr std::string_view kBadRequest = "HTTP/1.1 400 Bad Request";
constexpr std::string_view kNotFound = "HTTP/1.1 404 Bad Request";

QByteArray HostLine(const QString& host) {
    return QByteArrayLiteral("Host: ") + platform::ToCp1252(host) + QByteArrayLiteral(":50712\r\n\r\n");
}

// The reply's lines as the scratch file gives them back: the quoted item split at CR or CR LF
// (an LF alone stays in its line). Each line is cut from the text only when it is read, and
// becomes a QString only where its text is kept: a reply refused early, or one of many lines
// skipped, costs no decoding.
//
// The first line that breaks the grammar makes the reply malformed, and the reason is kept.
// From then on every line reads as empty and nothing else is recorded, so a block reader
// simply runs out; the reply is refused whole afterwards.
class Lines {
public:
    explicit Lines(const QByteArray& reply) : text_('"' + reply + '"') {}
    bool AtEnd() const { return next_ >= text_.size(); }
    bool Malformed() const { return !why_.isNull(); }
    const QString& Why() const { return why_; }
    // The next line as it stands in the reply. Its words are ASCII and every other byte decodes to
    // a character beyond ASCII, so comparing the bytes with a word compares the decoded text.
    QByteArrayView Raw(const char* what) {
        if (Malformed()) return {};
        if (AtEnd()) {
            Refuse(QStringLiteral("the reply ends before the %1").arg(QLatin1String(what)));
            return {};
        }
        const QByteArrayView all(text_);
        const qsizetype start = next_;
        const qsizetype cr = all.indexOf('\r', start);
        if (cr < 0) {
            next_ = all.size();
            return all.sliced(start);
        }
        next_ = cr + 1 < all.size() && all[cr + 1] == '\n' ? cr + 2 : cr + 1;
        return all.sliced(start, cr - start);
    }
    QString Next(const char* what) { return platform::FromCp1252(Raw(what)); }
    // A line whose text is not kept.
    void Skip(const char* what) { Raw(what); }
    bool Is(const char* what, const char* word) { return Raw(what) == word; }
    void Key(const char* word) {
        const QByteArrayView line = Raw(word);
        if (!Malformed() && line != word)
            Refuse(QStringLiteral("\"%1\" stands where \"%2\" belongs")
                       .arg(platform::FromCp1252(line.first(std::min<qsizetype>(line.size(), 40))), QLatin1String(word)));
    }
    int Whole(const char* what) {
        const QString line = Next(what);
        if (Malformed()) return 0;
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        if (!ok) Refuse(QStringLiteral("the %1 \"%2\" is not a whole number").arg(QLatin1String(what), line.left(40)));
        return value;
    }
    // Only the first reason counts: whatever follows it was read from a reply already refused.
    void Refuse(const QString& why) {
        if (!Malformed()) why_ = why;
    }

private:
    const QByteArray text_;
    qsizetype next_ = 0;
    QString why_;  // null while the reply keeps to the grammar
};

std::optional<int> Score(const QString& line, const QString& where, QStringList& notices) {
    if (line.isEmpty()) return std::nullopt;
    bool ok = false;
    const int value = line.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 99) return value;
    notices << QStringLiteral("The score \"%1\" of %2 is not a score; it is left out.").arg(line.left(20), where);
    return std::nullopt;
}

std::optional<qint32> PClock(const QString& line, QStringList& notices) {
    if (line.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint32 value = line.trimmed().toInt(&ok);
    if (ok) return value;
    notices << QStringLiteral("The P-clock value \"%1\" is not a number; it is left out.").arg(line.left(20));
    return std::nullopt;
}

// Competitor record lines 2 to 12.
void ReadCompetitor(Lines& in, FtCompetitor& c) {
    c.Id = in.Next("fencer id");
    c.Text1 = in.Next("fencer record");
    c.LastName = in.Next("family name");
    c.FirstName = in.Next("given name");
    c.MiddleName = in.Next("middle name");
    c.ClubName = in.Next("club name");
    c.ClubAbbrev = in.Next("club abbreviation");
    c.Text2 = in.Next("fencer record");
    c.CountryCode = in.Next("country code");
    c.StatusFlag = in.Next("fencer record");
    c.Flag = in.Next("fencer record");
}

// Reads one Pool block after its header; false when the reading ends with it.
bool ReadPool(Lines& in, FtPoolBlock& pool, QStringList& notices) {
    in.Key("Assignment");
    pool.FencerCount = in.Whole("number of competitors");
    if (pool.FencerCount < 0 || pool.FencerCount > 16) {
        in.Refuse(QStringLiteral("a pool of %1 fencers; 16 is the maximum").arg(pool.FencerCount));
        return false;
    }
    pool.Complete = in.Is("completion line", "True");
    if (pool.Complete) return false;
    pool.Strip = in.Next("strip");
    pool.Weapon = in.Next("weapon");
    pool.EventId = in.Next("event");
    pool.Phase = in.Next("phase");
    pool.StartTime = in.Next("start time");
    pool.RefereeId = in.Next("referee");
    pool.RefereeName = in.Next("referee");
    pool.RefereeNation = in.Next("referee");
    in.Key("Competitors");
    for (int i = 0; i < pool.FencerCount && !in.Malformed(); ++i) {
        FtCompetitor c;
        c.Number = in.Whole("fencer number");
        ReadCompetitor(in, c);
        if (c.Number < 1 || c.Number > pool.FencerCount) {
            notices << QStringLiteral("Fencer number %1 (%2) is not a place in this pool of %3; the fencer is left out.")
                           .arg(c.Number)
                           .arg(c.LastName.left(30))
                           .arg(pool.FencerCount);
            continue;
        }
        pool.Competitors.push_back(c);
    }
    in.Key("Bouts");
    const int bouts = pool.FencerCount >= 2 ? pool.FencerCount * (pool.FencerCount - 1) / 2 : 0;
    for (int i = 0; i < bouts && !in.Malformed(); ++i) {
        FtBout b;
        b.Number = in.Whole("bout number");
        in.Skip("bout record");
        b.Pair = in.Next("bout's fencers");
        const QString where = QStringLiteral("bout %1").arg(b.Number);
        b.RightScore = Score(in.Next("score"), where, notices);
        b.LeftScore = Score(in.Next("score"), where, notices);
        b.RightWon = in.Is("bout record", "True");
        b.LeftWon = in.Is("bout record", "True");
        const qsizetype v = b.Pair.indexOf(QLatin1Char('v'));
        bool okRight = false, okLeft = false;
        if (v >= 0) {
            b.Right = b.Pair.left(v).trimmed().toInt(&okRight);
            b.Left = b.Pair.mid(v + 1).trimmed().toInt(&okLeft);
        }
        // A pool's bouts are numbered 1 to its last: the strip records none past it.
        if (b.Number < 1 || b.Number > bouts) {
            notices << QStringLiteral("Bout number %1 is outside 1 to %2; the bout is left out.").arg(b.Number).arg(bouts);
            continue;
        }
        if (!okRight || !okLeft || b.Right < 1 || b.Left < 1 || b.Right > pool.FencerCount ||
            b.Left > pool.FencerCount || b.Right == b.Left) {
            notices << QStringLiteral("Bout %1 (\"%2\") does not name two fencers of this pool; it is left out.")
                           .arg(b.Number)
                           .arg(b.Pair.left(20));
            continue;
        }
        pool.Bouts.push_back(b);
    }
    return in.Is("continuation line", "InProgress");
}

bool ReadDE(Lines& in, FtDEBlock& de, QStringList& notices) {
    in.Key("Assignment");
    de.Format = in.Next("bout format");
    de.Bout = in.Next("DE bout");
    in.Skip("DE record");
    de.Complete = in.Is("completion line", "True");
    if (de.Complete) return false;
    de.Strip = in.Next("strip");
    de.Weapon = in.Next("weapon");
    de.EventId = in.Next("event");
    de.Phase = in.Next("phase");
    de.PoolTableau = in.Next("tableau");
    de.Match = in.Next("match");
    de.Round = in.Next("round");
    de.StartTime = in.Next("start time");
    de.RefereeId = in.Next("referee");
    de.RefereeName = in.Next("referee");
    de.RefereeNation = in.Next("referee");
    in.Key("RightFencer");
    ReadCompetitor(in, de.Right);
    in.Key("LeftFencer");
    ReadCompetitor(in, de.Left);
    in.Key("RightBoutData");
    de.RightScore = Score(in.Next("score"), QStringLiteral("the right fencer"), notices);
    de.RightWon = in.Is("bout data", "True");
    in.Skip("bout data");
    in.Skip("bout data");
    in.Key("LeftBoutData");
    de.LeftScore = Score(in.Next("score"), QStringLiteral("the left fencer"), notices);
    de.LeftWon = in.Is("bout data", "True");
    in.Skip("bout data");
    in.Skip("bout data");
    in.Key("BoutData");
    de.Priority = in.Next("priority");
    de.PClockFirst = PClock(in.Next("P-clock"), notices);
    de.PClockSecond = PClock(in.Next("P-clock"), notices);
    return in.Is("continuation line", "InProgress");
}

}  // namespace

QByteArray EventRequest(const QString& eventId, const QString& phase, const QString& poolNumber, const QString& host) {
    return QByteArrayLiteral("GET /kaq/event/") + platform::ToCp1252(eventId) + QByteArrayLiteral("/round/") + platform::ToCp1252(phase) +
           QByteArrayLiteral("/pool/") + platform::ToCp1252(poolNumber) + QByteArrayLiteral("/ HTTP/1.0\r\n") + HostLine(host);
}

QByteArray DEBoutRequest(const QString& boutNumber, const QString& host) {
    return QByteArrayLiteral("GET /kaq/debout/") + platform::ToCp1252(boutNumber) + QByteArrayLiteral("/ HTTP/1.0\r\n") +
           HostLine(host);
}

void ReplyCollector::Begin() {
    buffer_.clear();
    waiting_ = true;
}

bool ReplyCollector::Holds(std::string_view word, qsizetype from) const {
    // The search starts late enough that any word it finds ends at `from` or later: without the
    // word's last byte there, there is nothing to search for. The buffer is searched in place.
    const char* data = buffer_.constData();
    const auto size = static_cast<std::size_t>(buffer_.size());
    if (!std::memchr(data + from, word.back(), size - static_cast<std::size_t>(from))) return false;
    const auto start = static_cast<std::size_t>(std::max<qsizetype>(0, from - static_cast<qsizetype>(word.size()) + 1));
    return memmem(data + start, size - start, word.data(), word.size()) != nullptr;
}

ReplyState ReplyCollector::Take(QByteArrayView piece) {
    if (!waiting_) return ReplyState::Idle;
    const qsizetype before = buffer_.size();
    buffer_ += piece;
    // A word split over two pieces is found all the same: the search starts far enough back.
    if (Holds(kMessageEnd, before)) {
        waiting_ = false;
        return ReplyState::Complete;
    }
    if (Holds(kBadRequest, before) || Holds(kNotFound, before)) {
        waiting_ = false;
        return ReplyState::Refused;
    }
    if (buffer_.size() > kMaxReplyBytes) {
        waiting_ = false;
        buffer_.clear();
        return ReplyState::TooLong;
    }
    return ReplyState::Waiting;
}

bool ReplyCollector::Abandon() {
    const bool was = waiting_;
    waiting_ = false;
    return was;
}

QByteArray ScratchFileBytes(const QByteArray& reply) {
    return '"' + reply + QByteArrayLiteral("\"\r\n");
}

std::optional<FtReply> ParseReply(const QByteArray& reply, QString* why) {
    FtReply out;
    Lines in(reply);
    while (!in.AtEnd()) {
        const QByteArrayView line = in.Raw("block");
        if (line == "Team") {
            out.Blocks.emplace_back().Kind = BlockKind::Team;
            continue;
        }
        bool goOn = false;
        if (line == "Pool") {
            FtBlock& block = out.Blocks.emplace_back();
            block.Kind = BlockKind::Pool;
            goOn = ReadPool(in, block.Pool, out.Notices);
        } else if (line == "DE") {
            FtBlock& block = out.Blocks.emplace_back();
            block.Kind = BlockKind::DE;
            goOn = ReadDE(in, block.DE, out.Notices);
        } else {
            continue;
        }
        if (in.Malformed()) {
            if (why) *why = in.Why();
            return std::nullopt;
        }
        if (!goOn) break;
    }
    return out;
}

}  // namespace kaq::link
