/*
 * Runs logins, folder checks, listings and downloads against an FTP server through one libcurl
 * easy handle. Connect turns the server text into a URL base and logs in; until that succeeds the
 * other requests return failure without touching the network. Each request goes through Perform,
 * which sets the handle up afresh, blocks until libcurl finishes and leaves its by-products in
 * listed_ and refused_. The cancel flag is read before a request starts and again from the
 * progress callback while it runs.
 */
#include "settings/ftp_client.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <mutex>

namespace kaq::settings {
namespace {

// What the libcurl callbacks need during one request. It lives on Perform's stack and owns
// nothing; a null listing or sink means the data is not wanted there.
struct Transfer {
    const std::atomic<bool>* cancel = nullptr;
    const std::function<bool(const char*, qsizetype)>* sink = nullptr;
    QByteArray* listing = nullptr;
};

// libcurl takes any return other than the byte count it offered as a write error, so a sink that
// answers false makes Perform return a failure and Download false.
size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->listing) t->listing->append(data, static_cast<qsizetype>(bytes));
    if (t->sink && !(*t->sink)(data, static_cast<qsizetype>(bytes))) return 0;  // ends the transfer
    return bytes;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, the same code Perform gives
// when the flag was already set before the start.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// The ASCII test comes first because isLetterOrNumber also accepts letters of other scripts.
// Leaving out '/', '@' and '%' keeps a server text from adding a path or a login to the URL.
bool HostCharacter(QChar c) {
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == '.' || c == '-' || c == '_';
}

// "/REZIRAder/graphics/pix" as a URL path from the server's root: the first slash escaped, so
// the directory is taken as absolute rather than below the account's home.
QByteArray AbsolutePath(const QString& dir) {
    QByteArray path = "/%2F";
    // Empty parts are skipped, so doubled or trailing slashes vanish: "/a//b c/" gives
    // "/%2Fa/b%20c", and "/" gives just "/%2F".
    const QStringList parts = dir.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) path += '/';
        path += QUrl::toPercentEncoding(parts[i]);
    }
    return path;
}

// Names of a listing, one a line; a name is read as UTF-8 when it is valid UTF-8, else in the
// Windows code page that older servers use.
QStringList Names(const QByteArray& listing) {
    QStringList names;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        // fromUtf8 puts U+FFFD where bytes are not valid UTF-8, and that mark selects the
        // fallback: a lone byte E9 is read as Latin-1 "é", while C3 A9 is already "é" as UTF-8.
        const QString utf8 = QString::fromUtf8(line);
        names.append(utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(line) : utf8);
    }
    return names;
}

}  // namespace

// Later calls return at once, and a call made during the first one waits for it to finish, so each
// FtpConnection can call this from its constructor.
void PrepareFtp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString FtpUrlBase(const QString& server) {
    QString text = server.trimmed();
    if (text.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) text = text.mid(6);
    while (text.endsWith('/')) text.chop(1);
    QString host = text;
    QString port;
    if (const qsizetype colon = text.indexOf(':'); colon >= 0) {
        host = text.left(colon);
        port = text.mid(colon + 1);
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || number < 1 || number > 65535) return {};
        port = QString::number(number);
    }
    if (host.isEmpty() || !std::all_of(host.begin(), host.end(), HostCharacter)) return {};
    return QStringLiteral("ftp://") + host + (port.isEmpty() ? QString() : ':' + port);
}

FtpConnection::FtpConnection(const std::atomic<bool>* cancel) : cancel_(cancel) {
    PrepareFtp();
}

FtpConnection::~FtpConnection() {
    Close();
}

// May be repeated: with no handle it only clears the flag. Cleaning up the handle also closes the
// connection kept inside it.
void FtpConnection::Close() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = nullptr;
    connected_ = false;
}

// The reset wipes the options of the previous call, including pointers to its dead Transfer, so
// every option has to be set again here on each call.
int FtpConnection::Perform(Call call, const QString& dir, const QString& name,
                           const std::function<bool(const char*, qsizetype)>& sink) {
    if (cancel_ && cancel_->load()) return CURLE_ABORTED_BY_CALLBACK;
    if (!curl_) curl_ = curl_easy_init();
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) return CURLE_FAILED_INIT;
    // A reset keeps the connection that is open: the calls after the login reuse it.
    curl_easy_reset(c);

    QByteArray url = base_.toLatin1();
    QByteArray listing;
    Transfer transfer{cancel_, nullptr, nullptr};
    switch (call) {
    case Call::Login: url += '/'; break;
    case Call::ChangeDirectory: url += AbsolutePath(dir) + '/'; break;
    case Call::List:
        url += AbsolutePath(dir) + '/';
        transfer.listing = &listing;
        break;
    case Call::Fetch:
        url += AbsolutePath(dir) + '/' + QUrl::toPercentEncoding(name);
        transfer.sink = &sink;
        break;
    }
    const QByteArray user = account_.User.toUtf8();
    const QByteArray password = account_.Password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // Active mode: the server connects back to the address this end reached it from.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kFtpConnectSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kFtpSilenceSeconds);
    // This option counts in milliseconds: 10 seconds become 10000. It limits the wait for the
    // server to connect back.
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, kFtpSilenceSeconds * 1000);
    // Under 1 byte a second for kFtpSilenceSeconds ends the transfer; a slow but moving download
    // has no overall limit.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kFtpSilenceSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Progress reporting is off by default in libcurl; without this line Progress would not run
    // and a cancel could not interrupt a request.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // No body is asked for, so these two calls only test the login or the folder.
    if (call == Call::Login || call == Call::ChangeDirectory) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (call == Call::List) curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);

    const CURLcode result = curl_easy_perform(c);
    if (call == Call::List && result == CURLE_OK) listed_ = Names(listing);
    refused_ = result == CURLE_REMOTE_ACCESS_DENIED || result == CURLE_REMOTE_FILE_NOT_FOUND ||
               result == CURLE_FTP_COULDNT_RETR_FILE;
    return result;
}

// Closing first means that each failing path leaves no connection behind, even if one was open
// before.
bool FtpConnection::Connect(const FtpAccount& account) {
    Close();
    base_ = FtpUrlBase(account.Server);
    if (base_.isEmpty()) return false;
    account_ = account;
    connected_ = Perform(Call::Login, {}, {}, {}) == CURLE_OK;
    if (!connected_) Close();
    return connected_;
}

bool FtpConnection::ChangeDirectory(const QString& dir) {
    return connected_ && Perform(Call::ChangeDirectory, dir, {}, {}) == CURLE_OK;
}

std::optional<QStringList> FtpConnection::List(const QString& dir) {
    if (!connected_) return std::nullopt;
    listed_.clear();
    switch (Perform(Call::List, dir, {}, {})) {
    case CURLE_OK: return listed_;
    // The folder was entered but the server had no names to give (some servers refuse the
    // listing of an empty folder).
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        // This second request tells an empty folder from a refused one, and it also overwrites
        // refused_, which then describes the folder change.
        if (ChangeDirectory(dir)) return QStringList();
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool FtpConnection::Download(const QString& dir, const QString& name,
                             const std::function<bool(const char*, qsizetype)>& sink) {
    return connected_ && Perform(Call::Fetch, dir, name, sink) == CURLE_OK;
}

}  // namespace kaq::settings
