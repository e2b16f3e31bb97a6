#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

// The FencingTime link's requests and replies: the two requests byte for byte, the collection of
// a reply from the pieces the connection delivers, the scratch copy FTKAQData.kaq, and the
// reply's line grammar (Pool, DE and Team blocks), read whole from memory and checked before
// anything uses it.
namespace kaq::link {

inline constexpr int kMaxReplyBytes = 1024 * 1024;
inline constexpr int kReplySilenceMs = 10000;
inline const QString kNotFoundText = QStringLiteral("That bout is not ready or not found.");
inline const QString kNotFoundCaption = QStringLiteral("Invalid Bout Number");
inline const QString kScratchFileName = QStringLiteral("FTKAQData.kaq");

// "GET /kaq/event/{event}/round/{phase}/pool/{pool}/ HTTP/1.0", the Host line, an empty line.
QByteArray EventRequest(const QString& eventId, const QString& phase, const QString& poolNumber, const QString& host);
// "GET /kaq/debout/{digits}/ HTTP/1.0", the Host line, an empty line.
QByteArray DEBoutRequest(const QString& boutNumber, const QString& host);

// What the pieces received so far make of the reply to one request.
enum class ReplyState {
    Idle,      // no request is waiting
    Waiting,   // more is to come
    Complete,  // "MessageEnd" arrived: Reply() holds the whole text
    Refused,   // the server answered with an error status
    TooLong,   // more than kMaxReplyBytes without "MessageEnd"
};

class ReplyCollector {
public:
    // A request went out: the buffer starts empty.
    void Begin();
    // The next piece, in arrival order. Once the reply is complete, refused or too long the
    // request is over and later pieces are ignored (Idle).
    ReplyState Take(QByteArrayView piece);
    // The connection closed, or stayed silent too long: true when this ends a request that was
    // still waiting.
    bool Abandon();
    bool Waiting() const { return waiting_; }
    const QByteArray& Reply() const { return buffer_; }

private:
    // Whether `word` lies in the buffer ending at `from` or later.
    bool Holds(std::string_view word, qsizetype from) const;
    QByteArray buffer_;
    bool waiting_ = false;
};

// FTKAQData.kaq: the reply as one quoted item, a CR LF after the closing quote.
QByteArray ScratchFileBytes(const QByteArray& reply);

// One competitor record of a reply (lines 2 to 12; the pool's also carry the number first).
struct FtCompetitor {
    int Number = 0;
    QString Id, Text1, LastName, FirstName, MiddleName, ClubName, ClubAbbrev, Text2, CountryCode, StatusFlag, Flag;
};

struct FtBout {
    int Number = 0;
    QString Pair;  // "3v5": right fencer 3, left fencer 5
    int Right = 0, Left = 0;
    std::optional<int> RightScore, LeftScore;
    bool RightWon = false, LeftWon = false;
};

struct FtPoolBlock {
    int FencerCount = 0;
    bool Complete = false;
    QString Strip, Weapon, EventId, Phase, StartTime, RefereeId, RefereeName, RefereeNation;
    std::vector<FtCompetitor> Competitors;  // numbers 1..16 only
    std::vector<FtBout> Bouts;              // usable bouts only
};

struct FtDEBlock {
    QString Format, Bout;
    bool Complete = false;
    QString Strip, Weapon, EventId, Phase, PoolTableau, Match, Round, StartTime, RefereeId, RefereeName, RefereeNation;
    FtCompetitor Right, Left;
    std::optional<int> RightScore, LeftScore;
    bool RightWon = false, LeftWon = false;
    QString Priority;
    std::optional<qint32> PClockFirst, PClockSecond;
};

enum class BlockKind { Pool, DE, Team };

struct FtBlock {
    BlockKind Kind = BlockKind::Team;
    FtPoolBlock Pool;
    FtDEBlock DE;
};

struct FtReply {
    std::vector<FtBlock> Blocks;
    QStringList Notices;  // records left out, and why
};

// The reply's blocks in order. Nothing, with the reason in *why, when a block is cut off, a key
// line is not the expected word or a count is not a number in its range: such a reply must not
// change anything. Reading stops after a block marked complete and after a block not followed by
// "InProgress".
std::optional<FtReply> ParseReply(const QByteArray& reply, QString* why = nullptr);

}  // namespace kaq::link
