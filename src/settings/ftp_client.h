#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

// The picture server over FTP (libcurl), for the picture-source check and the picture sync.
// Everything here blocks while the network answers, so it is only ever called on a worker
// thread (settings/background_queue.h), never on the program's own.
namespace kaq::settings {

// Where and as whom the picture server is reached.
struct FtpAccount {
    QString Server;  // "host" or "host:port"; empty names no server and contacts nothing
    QString User;    // empty: anonymous login
    QString Password;
};

// The connect time-out and the longest wait for a byte from the server.
inline constexpr long kFtpConnectSeconds = 5;
inline constexpr long kFtpSilenceSeconds = 10;

// libcurl's global set-up, which must run on the program's thread before any worker uses it.
void PrepareFtp();

// One FTP connection, logged in once and then reused for the calls after it, in active mode
// (the server connects back for every listing and file). Directories are absolute
// ("/REZIRAder/graphics/pix"). Every call ends at once when `cancel` is set (the quit).
class FtpConnection {
public:
    explicit FtpConnection(const std::atomic<bool>* cancel = nullptr);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Connects and logs in. False when there is no server, it cannot be reached within the
    // time-out, stays silent, or refuses the account.
    bool Connect(const FtpAccount& account);
    bool Connected() const { return connected_; }
    // The server accepts `dir` as its current directory.
    bool ChangeDirectory(const QString& dir);
    // The names in `dir` in the server's order, every one of them; empty for an empty folder;
    // nothing when the folder is refused or the listing breaks off.
    std::optional<QStringList> List(const QString& dir);
    // Fetches dir/name, handing each piece to `sink` (false from it ends the transfer). True
    // when the whole file arrived.
    bool Download(const QString& dir, const QString& name, const std::function<bool(const char*, qsizetype)>& sink);
    // Drops the connection; the next call needs Connect again.
    void Close();
    // The last call failed because the server answered no (a folder or file refused), not
    // because it could not be reached or fell silent.
    bool LastCallRefused() const { return refused_; }

private:
    enum class Call { Login, ChangeDirectory, List, Fetch };
    // One request on the connection: 0 on success, else libcurl's error code.
    int Perform(Call call, const QString& dir, const QString& name,
                const std::function<bool(const char*, qsizetype)>& sink);

    const std::atomic<bool>* cancel_;
    void* curl_ = nullptr;
    QString base_;  // "ftp://host:port"
    FtpAccount account_;
    bool connected_ = false;
    QStringList listed_;  // the names of the last listing
    bool refused_ = false;
};

// The URL base "ftp://host[:port]" of a server text ("host", "host:port", a leading "ftp://" and
// a trailing "/" allowed); empty when the text names no usable host.
QString FtpUrlBase(const QString& server);

}  // namespace kaq::settings
