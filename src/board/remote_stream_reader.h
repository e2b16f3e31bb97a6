#pragma once
#include <QByteArray>
#include <cstddef>
#include <vector>

namespace kaq::board {

// What one network remote sends, cut into requests. A 0xFF asks for everything; 0xFFs with no
// command between them ask once. Between two cuts the bytes after the first 0x01 are one command
// text (its commands separated by 0x01): it is complete at the next 0xFF, or when the remote has
// gone quiet (TakeText). Bytes before that 0x01 mean nothing and are dropped. Of a text at most
// kMaxUnread bytes are kept: beyond that its oldest bytes go.
class RemoteStreamReader {
public:
    static constexpr qsizetype kMaxUnread = 64 * 1024;

    struct Request {
        bool Everything = false;  // else the command text
        QByteArray Text;
        bool operator==(const Request&) const = default;
    };

    void Feed(const char* data, qsizetype size);
    void Feed(const QByteArray& bytes) { Feed(bytes.constData(), bytes.size()); }
    // The remote went quiet: the text collected so far is a request of its own.
    void TakeText();
    // A command text has begun and is not complete yet.
    bool CollectingText() const { return inText_; }
    bool HasRequest() const { return next_ < requests_.size(); }
    Request NextRequest();

private:
    void Collect(const char* from, qsizetype size);

    bool inText_ = false;
    bool everythingLast_ = false;  // the last request queued asks for everything
    QByteArray text_;
    // Requests not yet taken start at next_; the list is emptied, not freed, once all are taken.
    std::vector<Request> requests_;
    std::size_t next_ = 0;
};

}  // namespace kaq::board
