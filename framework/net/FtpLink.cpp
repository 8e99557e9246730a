/*
 * Runs FTP commands and stepped file transfers over one libcurl easy handle driven through a multi
 * handle. Prepare resets the handle and per-command state before each command. Login, Quote, List
 * and QuerySize then run to completion through RunBlocking. A transfer begins with StartTransfer
 * and advances with Write and FinishUpload, or with Read, and Pump advances it without blocking.
 * Both directions share m_buf and m_bufPos with the libcurl callbacks ReadCb and WriteCb, and
 * every wait goes through Drive. Drive resets its deadline on progress and runs a process-wide
 * idle handler, and a process-wide pointer records the innermost waiting link for cancelling.
 */
#include "framework/net/FtpLink.h"
#include "framework/net/CInternetException.h"
#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <sys/socket.h>
#include <poll.h>

namespace {

// Upload data handed over but not yet sent, and download data received but not yet read,
// are bounded: beyond this a write waits for the network and a download pauses.
constexpr std::size_t kMaxBuffered = 1024 * 1024;
// libcurl's own receive and send buffers: one call moves this much when the link can take it.
constexpr long kCurlBuffer = 256 * 1024;
// A listing larger than this is refused rather than held in memory.
constexpr std::size_t kMaxListing = 64 * 1024 * 1024;

// One handler for every link in the process, held in a function-local static and returned by
// reference so SetIdleHandler can swap it in place.
std::function<void()>& IdleHandler()
{
    static std::function<void()> idle;
    return idle;
}

// curl_global_init runs once per process however many links are built; call_once also makes a
// concurrent constructor wait until it has finished.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// A throwing constructor runs no destructor, so Close frees whichever handle was made (it checks
// each for null) before the exception leaves.
FtpLink::FtpLink(FtpConfig config) : m_config(std::move(config))
{
    GlobalInit();
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy) {
        Close();
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    }
}

FtpLink::~FtpLink() { Close(); }

// The previous handler is returned so a caller can put it back after a nested use.
std::function<void()> FtpLink::SetIdleHandler(std::function<void()> idle)
{
    std::function<void()> previous = std::move(IdleHandler());
    IdleHandler() = std::move(idle);
    return previous;
}

// Only flagged while this link's Drive loop waits: Drive's Scope clears m_cancel on exit, and a
// flag set outside a step would otherwise end the next step at its first wait.
void FtpLink::RequestCancel()
{
    if (m_driving)
        m_cancel = true;
}

namespace {
// The innermost waiting link. Drive saves the value it replaces in m_outerDriving and restores it
// on exit, so nested steps on several links form a stack.
FtpLink*& WaitingLink()
{
    static FtpLink* link = nullptr;
    return link;
}
} // namespace

void FtpLink::CancelWaitingStep()
{
    if (FtpLink* link = WaitingLink())
        link->RequestCancel();
}

// The static guard stops the handler from re-entering itself when it starts a step on another
// link, whose Drive calls RunIdle again. lock() is empty when no shared_ptr owns the link, and
// then nothing is kept alive.
void FtpLink::RunIdle()
{
    static bool running = false;
    if (running || !IdleHandler())
        return;
    running = true;
    // The handler may drop the last owner of this link: it lives until the step ends.
    std::shared_ptr<FtpLink> keep = weak_from_this().lock();
    // The guard is reset on both paths so a throwing handler does not disable idle handling for
    // good.
    try {
        IdleHandler()();
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}

// m_stopCode is set by Drive or Pump; zero falls back to a timeout.
void FtpLink::ThrowStopped() { AfxThrowInternetException(1, m_stopCode ? m_stopCode : ERROR_INTERNET_TIMEOUT); }

void FtpLink::Close()
{
    if (m_driving) {
        // The waiting step still uses the handles: it is cancelled and closes them.
        m_cancel = true;
        // m_closePending makes IsClosed report closed at once, so each later command refuses with
        // ERROR_FTP_DROPPED even before the handles are freed.
        m_closePending = true;
        return;
    }
    m_closePending = false;
    // Detach needs both handles, so it runs before either is cleaned up.
    Detach();
    m_transfer = Transfer::None;
    if (m_easy)
        curl_easy_cleanup(m_easy);
    m_easy = nullptr;
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    if (m_quote)
        curl_slist_free_all(m_quote);
    m_quote = nullptr;
    // The password is only needed while connected.
    std::fill(m_config.password.begin(), m_config.password.end(), '\0');
    m_config.password.clear();
}

// Does nothing when the handle was never added or a handle is already gone, so Close, Prepare and
// the error paths can all call it freely.
void FtpLink::Detach()
{
    if (m_attached && m_multi && m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    m_attached = false;
}

// Bytes 0 to 31 and 127 are refused; a CR or LF in a path or quoted command would end one FTP
// command line and start another. Bytes from 128 pass, so UTF-8 names are kept.
bool FtpLink::HasControlChars(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 32 || c == 127)
            return true;
    return false;
}

// Example: "/pub/a b" gives "%2Fpub/a%20b"; later slashes stay literal so they still separate path
// segments, and each byte of a multi-byte character is encoded on its own.
std::string FtpLink::EncodePath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        out = "%2F";
        i = 1;
    }
    for (; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// curl_easy_reset drops every option set for the previous command but keeps the handle's live
// connections, so the login is reused. All per-command state is cleared here, so replies and
// buffers never leak between commands.
void FtpLink::Prepare(const std::string& urlPath)
{
    Detach();
    curl_easy_reset(m_easy);
    m_replies.clear();
    m_lastReply.clear();
    m_lastCode = 0;
    m_error[0] = 0;
    m_started = m_eof = m_paused = m_done = m_overflow = false;
    m_listing = false;
    m_result = CURLE_OK;
    m_buf.clear();
    m_bufPos = 0;
    m_moved = 0;
    m_progressAt = std::chrono::steady_clock::now();
    m_progressMoved = 0;
    m_progressReplies = 0;

    std::string host = m_config.host;
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    std::string url = "ftp://" + host + ":" + std::to_string(m_config.port) + "/" + urlPath;
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // Keeps "." and ".." segments as sent instead of letting libcurl collapse them.
    curl_easy_setopt(m_easy, CURLOPT_PATH_AS_IS, 1L);
    // libcurl then uses no signals (such as an alarm for name lookups), which would disturb the
    // rest of the process.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Credentials go through their own options, never into the address (which may be logged).
    if (!m_config.user.empty()) {
        curl_easy_setopt(m_easy, CURLOPT_USERNAME, m_config.user.c_str());
        curl_easy_setopt(m_easy, CURLOPT_PASSWORD, m_config.password.c_str());
    }
    // Paths are always sent whole: the server's current folder stays the login folder.
    curl_easy_setopt(m_easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, m_config.connectTimeoutMs);
    // This option counts seconds and the config counts milliseconds: 60000 gives 60, and 500 would
    // give 0, raised to 1.
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, m_config.responseTimeoutMs / 1000));
    curl_easy_setopt(m_easy, CURLOPT_ACCEPTTIMEOUT_MS, m_config.responseTimeoutMs);
    // "-" makes libcurl use active mode on the address of the control connection's interface.
    if (!m_config.passive)
        curl_easy_setopt(m_easy, CURLOPT_FTPPORT, "-");
    // An empty proxy string turns off proxies, including those from environment variables.
    if (m_config.direct)
        curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
    if (!m_config.agent.empty())
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, m_config.agent.c_str());
    // libcurl writes into this buffer for as long as the handle is used, so it must be a member
    // and not a local.
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_easy, CURLOPT_OPENSOCKETFUNCTION, &FtpLink::OpenSocketCb);
    curl_easy_setopt(m_easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_CLOSESOCKETFUNCTION, &FtpLink::CloseSocketCb);
    curl_easy_setopt(m_easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &FtpLink::HeaderCb);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &FtpLink::WriteCb);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &FtpLink::ReadCb);
    curl_easy_setopt(m_easy, CURLOPT_READDATA, this);
    // Both buffer sizes are requests; libcurl may cap them at its own limits.
    curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, kCurlBuffer);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, kCurlBuffer);
}

// Once m_done is set, multi_perform is not called again, so a finished result stays until the next
// Prepare. A failing multi call counts as done with CURLE_FAILED_INIT.
bool FtpLink::PerformOnce()
{
    if (m_done)
        return true;
    int running = 0;
    CURLMcode mc = curl_multi_perform(m_multi, &running);
    if (mc != CURLM_OK) {
        m_done = true;
        m_result = CURLE_FAILED_INIT;
        return true;
    }
    int left = 0;
    // Every queued message is read so the queue drains; only the completion of this link's handle
    // ends the transfer.
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
            m_done = true;
            m_result = msg->data.result;
        }
    }
    return m_done;
}

// Returns on socket activity or after ms; the result is ignored because callers re-check state
// after each wait.
void FtpLink::Wait(int ms) { curl_multi_poll(m_multi, nullptr, 0, ms, nullptr); }

// A second Drive on the same link while one waits (from the idle handler) is refused with
// ERROR_FTP_TRANSFER_IN_PROGRESS instead of driving the handle re-entrantly.
template <typename Enough> bool FtpLink::Drive(Enough enough)
{
    if (m_driving) {
        m_stopCode = ERROR_FTP_TRANSFER_IN_PROGRESS;
        return false;
    }
    // Kept alive while the idle handler runs; closed at the end when that was asked meanwhile.
    std::shared_ptr<FtpLink> keep = weak_from_this().lock();
    // The Scope restores the flags and the waiting-link stack on every exit, including an
    // exception thrown from the idle handler.
    struct Scope {
        FtpLink& link;
        explicit Scope(FtpLink& l) : link(l)
        {
            link.m_driving = true;
            link.m_outerDriving = WaitingLink();
            WaitingLink() = &link;
        }
        ~Scope()
        {
            WaitingLink() = link.m_outerDriving;
            link.m_outerDriving = nullptr;
            link.m_driving = false;
            link.m_cancel = false;
        }
    } scope(*this);
    m_stopCode = 0;
    // The limit counts silence, not total time: with 30000 and 60000 ms, a transfer may run for
    // hours as long as 90 s never pass without a byte or a reply.
    const auto limit = std::chrono::milliseconds(m_config.connectTimeoutMs + m_config.responseTimeoutMs);
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint64_t lastMoved = m_moved;
    size_t lastReplies = m_replies.size();
    // PerformOnce runs before enough() so progress is made before the condition is tested; the
    // loop also ends, returning true, when the transfer finished, and callers check m_done and
    // m_result.
    while (!PerformOnce() && !enough()) {
        Wait(20);
        RunIdle();
        // Checked after the idle handler, the usual place a cancel comes from, so it takes effect
        // before the next network step.
        if (m_cancel) {
            m_stopCode = ERROR_INTERNET_OPERATION_CANCELLED;
            return false;
        }
        if (m_moved != lastMoved || m_replies.size() != lastReplies) {
            lastMoved = m_moved;
            lastReplies = m_replies.size();
            deadline = std::chrono::steady_clock::now() + limit;
        } else if (std::chrono::steady_clock::now() > deadline) {
            m_stopCode = ERROR_INTERNET_TIMEOUT;
            return false;
        }
    }
    return true;
}

// Drive's stops become CURLcodes so MapError yields one code set: a cancel gives
// ERROR_INTERNET_OPERATION_CANCELLED, any other stop ERROR_INTERNET_TIMEOUT. The handle is
// detached afterwards so the next Prepare can reset it.
DWORD FtpLink::RunBlocking()
{
    curl_multi_add_handle(m_multi, m_easy);
    m_attached = true;
    if (!Drive([] { return false; }))
        m_result =
            m_stopCode == ERROR_INTERNET_OPERATION_CANCELLED ? CURLE_ABORTED_BY_CALLBACK : CURLE_OPERATION_TIMEDOUT;
    Detach();
    return m_result == CURLE_OK ? 0 : MapError(m_result);
}

DWORD FtpLink::MapError(CURLcode rc) const
{
    // An oversized listing ends in a write error from libcurl; this flag reports it as internal
    // instead.
    if (m_overflow)
        return ERROR_INTERNET_INTERNAL_ERROR;
    switch (rc) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_INCORRECT_PASSWORD;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_INVALID_URL;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    default: break;
    }
    // The server answered with a refusal: report its reply. Otherwise the link broke.
    if (m_lastCode >= 400)
        return ERROR_INTERNET_EXTENDED_ERROR;
    // Reached only when no refusal was read: a receive error after a 226 reply becomes a broken
    // connection.
    switch (rc) {
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_DISK_FULL: return ERROR_INTERNET_EXTENDED_ERROR;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

void FtpLink::ThrowFor(CURLcode rc)
{
    DWORD code = MapError(rc);
    // The server's text goes with the exception only for the extended error; a code of 0 would
    // mean success, so it is replaced by internal error.
    std::string reply = code == ERROR_INTERNET_EXTENDED_ERROR ? m_lastReply : std::string();
    AfxThrowInternetException(1, code ? code : ERROR_INTERNET_INTERNAL_ERROR, CString(reply));
}

// libcurl passes each control-connection line here; returning less than len would abort the
// transfer.
size_t FtpLink::HeaderCb(char* data, size_t size, size_t n, void* self)
{
    const size_t len = size * n;
    static_cast<FtpLink*>(self)->NoteReplyLine(std::string(data, len));
    return len;
}

// Example: "213 1024\r\n" is noted as code 213; "220-Welcome" is a continuation and refused; a
// bare "226" is accepted. Only 1000 replies are kept per command, but the last reply is always
// updated.
bool FtpLink::NoteReplyLine(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.size() < 3 || !std::isdigit((unsigned char)line[0]) || !std::isdigit((unsigned char)line[1])
        || !std::isdigit((unsigned char)line[2]) || (line.size() > 3 && line[3] != ' '))
        return false;
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    m_lastCode = code;
    m_lastReply = line;
    if (m_replies.size() < 1000)
        m_replies.emplace_back(code, line);
    // 150 and 125 open a data transfer, which ends StartTransfer's wait.
    if (code == 150 || code == 125)
        m_started = true;
    return true;
}

curl_socket_t FtpLink::OpenSocketCb(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    FtpLink* link = static_cast<FtpLink*>(self);
    // SOCK_CLOEXEC keeps the sockets from passing to child processes.
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    // The first socket of a connection is its control connection; data connections follow.
    if (socket != CURL_SOCKET_BAD && purpose == CURLSOCKTYPE_IPCXN && link->m_controlSocket == CURL_SOCKET_BAD)
        link->m_controlSocket = socket;
    return socket;
}

int FtpLink::CloseSocketCb(void* self, curl_socket_t socket)
{
    FtpLink* link = static_cast<FtpLink*>(self);
    // The matching close clears the record, so the next connection's first socket is taken as its
    // control socket.
    if (socket == link->m_controlSocket) {
        link->m_controlSocket = CURL_SOCKET_BAD;
        // An upload the server broke off with no refusal read: its reply may be on its way
        // (a server may send it a second or two after closing the data connection; a loaded
        // machine sees it later still). Waited for as long as a reply is, five seconds at most.
        if (link->m_transfer == Transfer::Upload && !link->m_abandoning && link->m_lastCode < 400)
            link->ReadPendingReply(socket, int(std::clamp(link->m_config.responseTimeoutMs, 1000L, 5000L)));
    }
    return ::close(socket);
}

void FtpLink::ReadPendingReply(curl_socket_t socket, int waitMs)
{
    std::string pending;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // At most 4096 bytes are gathered; each poll waits only the time left.
    while (pending.size() < 4096) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return;
        char buffer[1024];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            return;
        pending.append(buffer, std::size_t(got));
        // the first final reply line ("NNN text") that came whole
        std::size_t begin = 0;
        // Lines are split at '\n' (NoteReplyLine strips '\r'); a partial last line waits for more
        // bytes. Example: "451-Error\r\n451 Aborted\r\n" skips the first line and notes 451.
        for (std::size_t end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1)
            if (NoteReplyLine(pending.substr(begin, end - begin)))
                return;
    }
}

size_t FtpLink::ReadCb(char* data, size_t size, size_t n, void* self)
{
    FtpLink* link = static_cast<FtpLink*>(self);
    // Pulling upload data counts as accepted, like a 150 reply.
    link->m_started = true;
    size_t avail = link->m_buf.size() - link->m_bufPos;
    // Empty and not finished: the upload pauses until Write, FinishUpload or Pump resumes it with
    // CURLPAUSE_CONT; an empty buffer after FinishUpload returns 0, which ends the upload.
    if (avail == 0) {
        if (link->m_eof)
            return 0;
        link->m_paused = true;
        return CURL_READFUNC_PAUSE;
    }
    size_t take = std::min(avail, size * n);
    std::memcpy(data, link->m_buf.data() + link->m_bufPos, take);
    link->m_bufPos += take;
    link->m_moved += take;
    // Reset once all is taken, so the buffer does not grow across a long upload.
    if (link->m_bufPos == link->m_buf.size()) {
        link->m_buf.clear();
        link->m_bufPos = 0;
    }
    return take;
}

size_t FtpLink::WriteCb(char* data, size_t size, size_t n, void* self)
{
    FtpLink* link = static_cast<FtpLink*>(self);
    size_t len = size * n;
    link->m_started = true;
    // A listing is kept whole, since List returns it in one piece; returning 0 makes libcurl end
    // the transfer with a write error.
    if (link->m_listing) {
        if (link->m_buf.size() + len > kMaxListing) {
            link->m_overflow = true;
            return 0; // ends the transfer with an error
        }
    } else if (link->m_buf.size() - link->m_bufPos >= kMaxBuffered) {
        link->m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // When the reader has taken everything, the buffer is reset before appending instead of
    // growing.
    if (link->m_bufPos > 0 && link->m_bufPos == link->m_buf.size()) {
        link->m_buf.clear();
        link->m_bufPos = 0;
    }
    link->m_buf.insert(link->m_buf.end(), data, data + len);
    link->m_moved += len;
    return len;
}

DWORD FtpLink::Login()
{
    if (IsClosed())
        return ERROR_FTP_DROPPED;
    if (Busy())
        return ERROR_FTP_TRANSFER_IN_PROGRESS;
    Prepare("");
    // No body with an empty path: libcurl connects and logs in but transfers nothing.
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    DWORD rc = RunBlocking();
    if (rc == 0) {
        const char* entry = nullptr;
        // The entry path libcurl found after login, kept for later callers.
        if (curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            m_entryPath = entry;
    }
    return rc;
}

DWORD FtpLink::Quote(const std::vector<std::string>& commands)
{
    if (IsClosed())
        return ERROR_FTP_DROPPED;
    if (Busy())
        return ERROR_FTP_TRANSFER_IN_PROGRESS;
    // All commands are checked before any state changes, so a refused list leaves the link as it
    // was.
    for (const std::string& c : commands)
        if (HasControlChars(c))
            return ERROR_INTERNET_INVALID_URL;
    Prepare("");
    // The list must outlive the run because libcurl reads it during the transfer; it is freed on
    // the next Quote or on Close.
    if (m_quote)
        curl_slist_free_all(m_quote);
    m_quote = nullptr;
    for (const std::string& c : commands)
        m_quote = curl_slist_append(m_quote, c.c_str());
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, m_quote);
    DWORD rc = RunBlocking();
    // Filled here only when no Login has set it yet.
    if (rc == 0 && m_entryPath.empty()) {
        const char* entry = nullptr;
        if (curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            m_entryPath = entry;
    }
    return rc;
}

DWORD FtpLink::List(const std::string& folder, const char* command, std::string& text)
{
    text.clear();
    if (IsClosed())
        return ERROR_FTP_DROPPED;
    if (Busy())
        return ERROR_FTP_TRANSFER_IN_PROGRESS;
    if (HasControlChars(folder))
        return ERROR_INTERNET_INVALID_URL;
    std::string dir = folder;
    // A trailing "/" makes libcurl list a folder rather than fetch a file: "pub" becomes "pub/";
    // an empty folder stays empty and lists the login folder.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    Prepare(EncodePath(dir));
    m_listing = true;
    // The listing command itself is given as the custom request.
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, command);
    DWORD rc = RunBlocking();
    m_listing = false;
    if (rc == 0)
        text.assign(m_buf.begin(), m_buf.end());
    // Cleared so a large listing does not stay in memory.
    m_buf.clear();
    return rc;
}

bool FtpLink::QuerySize(const std::string& path, std::uint64_t& size)
{
    size = 0;
    if (IsClosed() || Busy() || path.empty() || path.back() == '/' || HasControlChars(path))
        return false;
    // Without a body libcurl sets binary mode (a size in ASCII mode would differ or be
    // refused) and asks SIZE; the reply is read from the replies it passed on.
    Prepare(EncodePath(path));
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    // The result is ignored; success depends only on a 213 reply among those recorded.
    RunBlocking();
    std::string reply;
    if (!FindReply(213, reply))
        return false;
    // Example: "213 1048576" skips the code and spaces and reads 1048576. Text after a space is
    // allowed; any other character fails.
    std::size_t i = 4;
    while (i < reply.size() && reply[i] == ' ')
        ++i;
    std::uint64_t v = 0;
    std::size_t digits = 0;
    for (; i < reply.size() && std::isdigit(static_cast<unsigned char>(reply[i])); ++i, ++digits) {
        // Refuses before v * 10 + digit could overflow; the test is conservative by up to one
        // digit value.
        if (v > (UINT64_MAX - 9) / 10)
            return false;
        v = v * 10 + std::uint64_t(reply[i] - '0');
    }
    if (digits == 0 || (i < reply.size() && reply[i] != ' ' && reply[i] != '\r'))
        return false;
    size = v;
    return true;
}

bool FtpLink::FindReply(int code, std::string& text) const
{
    // Searched from the newest, so the last reply of that code wins; only replies since the last
    // Prepare are held.
    for (auto it = m_replies.rbegin(); it != m_replies.rend(); ++it) {
        if (it->first == code) {
            text = it->second;
            return true;
        }
    }
    return false;
}

void FtpLink::StartTransfer(const std::string& path, bool upload, bool ascii)
{
    if (IsClosed())
        AfxThrowInternetException(1, ERROR_FTP_DROPPED);
    if (Busy())
        AfxThrowInternetException(1, ERROR_FTP_TRANSFER_IN_PROGRESS);
    if (path.empty() || path.back() == '/' || HasControlChars(path))
        AfxThrowInternetException(1, ERROR_INTERNET_INVALID_URL);
    Prepare(EncodePath(path));
    // Upload and text mode are the only options that differ between directions and modes.
    if (upload)
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 1L);
    else
        // No SIZE first: knowing the size, the library ends a download that stops short as
        // its own "partial file" without reading the server's reply (a "426" and its reason).
        // The size is checked once the file is in.
        curl_easy_setopt(m_easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    if (ascii)
        curl_easy_setopt(m_easy, CURLOPT_TRANSFERTEXT, 1L);
    curl_multi_add_handle(m_multi, m_easy);
    m_attached = true;
    m_transfer = upload ? Transfer::Upload : Transfer::Download;
    // Like opening a remote file, this returns once the server accepted the transfer, so
    // that a refusal (no such folder, no permission) is reported here.
    if (!Drive([this] { return m_started; })) {
        AbortTransfer();
        ThrowStopped();
    }
    // A refusal finishes the handle before anything moved. A small download may also finish at
    // once without error, its data already in m_buf for Read.
    if (m_done && m_result != CURLE_OK) {
        CURLcode rc = m_result;
        Detach();
        m_transfer = Transfer::None;
        ThrowFor(rc);
    }
}

void FtpLink::Write(const void* data, std::size_t count)
{
    if (m_transfer != Transfer::Upload)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    // The server ended the upload before FinishUpload; even a success code counts as a send error
    // since not everything was sent.
    if (m_done) {
        CURLcode rc = m_result;
        AbortTransfer();
        ThrowFor(rc == CURLE_OK ? CURLE_SEND_ERROR : rc);
    }
    const char* p = static_cast<const char*>(data);
    // The consumed front is dropped only once it exceeds 1 MiB, so copying stays rare.
    if (m_bufPos > kMaxBuffered) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + std::ptrdiff_t(m_bufPos));
        m_bufPos = 0;
    }
    m_buf.insert(m_buf.end(), p, p + count);
    if (m_paused) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
    // One step sends at once, before Drive decides whether to wait.
    PerformOnce();
    // Beyond the bound, wait for the network instead of holding more.
    if (!Drive([this] { return m_buf.size() - m_bufPos <= kMaxBuffered; })) {
        AbortTransfer();
        ThrowStopped();
    }
    if (m_done) {
        CURLcode rc = m_result;
        AbortTransfer();
        ThrowFor(rc == CURLE_OK ? CURLE_SEND_ERROR : rc);
    }
}

// Does nothing when no upload runs. m_eof lets ReadCb end the upload once the buffer is drained.
void FtpLink::FinishUpload()
{
    if (m_transfer != Transfer::Upload)
        return;
    m_eof = true;
    if (m_paused) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
    // Success only once the server's final reply to the store command has arrived.
    if (!Drive([] { return false; })) {
        AbortTransfer();
        ThrowStopped();
    }
    CURLcode rc = m_result;
    Detach();
    m_transfer = Transfer::None;
    m_buf.clear();
    m_bufPos = 0;
    if (rc != CURLE_OK)
        ThrowFor(rc);
}

// Returns 0 only at the end of the file; it waits only when nothing is held.
std::size_t FtpLink::Read(void* data, std::size_t count)
{
    if (m_transfer != Transfer::Download)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    if (m_buf.size() == m_bufPos && !m_done) {
        if (m_paused) {
            m_paused = false;
            curl_easy_pause(m_easy, CURLPAUSE_CONT);
        }
        if (!Drive([this] { return m_buf.size() > m_bufPos; })) {
            AbortTransfer();
            ThrowStopped();
        }
    }
    size_t avail = m_buf.size() - m_bufPos;
    if (avail == 0) {
        // The transfer ended: with the server's confirmation, or with an error.
        CURLcode rc = m_result;
        Detach();
        m_transfer = Transfer::None;
        if (rc != CURLE_OK)
            ThrowFor(rc);
        return 0;
    }
    size_t take = std::min(avail, count);
    std::memcpy(data, m_buf.data() + m_bufPos, take);
    m_bufPos += take;
    if (m_bufPos == m_buf.size()) {
        m_buf.clear();
        m_bufPos = 0;
    } else if (m_bufPos > kMaxBuffered) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + std::ptrdiff_t(m_bufPos));
        m_bufPos = 0;
    }
    // Resumes below half of the bound, so a paused download does not resume and pause again on
    // each small read.
    if (m_paused && m_buf.size() - m_bufPos < kMaxBuffered / 2) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
    return take;
}

// Example: 256 KiB held leaves 768 KiB of room; at or above 1 MiB, none.
std::size_t FtpLink::UploadRoom() const
{
    if (m_transfer != Transfer::Upload)
        return 0;
    const std::size_t held = m_buf.size() - m_bufPos;
    return held < kMaxBuffered ? kMaxBuffered - held : 0;
}

// Also ready when the transfer ended, so Read returns 0 or throws at once.
bool FtpLink::DownloadReady() const { return m_transfer == Transfer::Download && (m_buf.size() > m_bufPos || m_done); }

// Does nothing inside Drive, which already owns the handle. A paused upload resumes when it holds
// data or is finishing; a paused download, below half the bound.
void FtpLink::Pump(int waitMs)
{
    if (m_transfer == Transfer::None || m_driving)
        return;
    const std::size_t held = m_buf.size() - m_bufPos;
    if (m_paused && (m_transfer == Transfer::Upload ? held > 0 || m_eof : held < kMaxBuffered / 2)) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    const std::uint64_t moved = m_moved;
    const std::size_t replies = m_replies.size();
    while (!PerformOnce() && m_moved == moved && m_replies.size() == replies) {
        // Rounded up so 0.4 ms left waits 1 ms instead of ending the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        Wait(int(left.count()));
    }
    const auto now = std::chrono::steady_clock::now();
    // Silence is counted from the progress marks Prepare set, so fifty calls of 50 ms with nothing
    // moving add up; throws after the full connect plus response limit.
    if (m_moved != m_progressMoved || m_replies.size() != m_progressReplies || m_done) {
        m_progressMoved = m_moved;
        m_progressReplies = m_replies.size();
        m_progressAt = now;
    } else if (now - m_progressAt > std::chrono::milliseconds(m_config.connectTimeoutMs + m_config.responseTimeoutMs)) {
        m_stopCode = ERROR_INTERNET_TIMEOUT;
        AbortTransfer();
        ThrowStopped();
    }
}

// From the idle handler only a cancel is flagged; the waiting step ends and its caller abandons
// the transfer.
void FtpLink::AbortTransfer()
{
    if (m_driving) {
        // Asked from the idle handler: the waiting step ends and abandons the transfer.
        m_cancel = true;
        return;
    }
    // Removing an unfinished transfer makes libcurl drop its connection; the next command
    // logs in again. (Abandoned by us: no reply of the server is waited for.)
    m_abandoning = true;
    Detach();
    m_abandoning = false;
    m_transfer = Transfer::None;
    m_buf.clear();
    m_bufPos = 0;
    // Cleared so no later step resumes a handle that no longer transfers.
    m_paused = false;
}
