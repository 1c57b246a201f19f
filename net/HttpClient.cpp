/*
 * Takes one HTTP/1.1 request from its URL to its closing event. startGet and post forget the
 * previous request through close(), let startRequest split the URL and then connect; the socket
 * answers with onConnect, which sends head and body, and with onReceive, which hands the bytes to
 * the reader. The reader's own events pass straight on to the owner, while the outcome it returns
 * leads endResponse to complete, refuse or forward the request. A callback may start another
 * request in the middle of this, so state is settled before the owner is called.
 */
#include "net/HttpClient.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "net/Log.h"
#include "net/StringUtil.h"

namespace net {

namespace {

const int kRequestHeadRoom = 1024;  // holds every head line: the URL and host are bounded

// A port is 1 to 65535, written in decimal and nothing else.
bool readPort(const char* text, unsigned short& port) {
    long value = 0;
    for (const char* p = text; *p; ++p) {
        // A sixth character is refused before it is added, so value stays at 99999 or less and
        // fits a 32-bit long.
        if (*p < '0' || *p > '9' || p - text >= 5) {
            return false;
        }
        value = value * 10 + (*p - '0');
    }
    // An empty text, as in "host:", leaves value at 0 and is refused here.
    if (value < 1 || value > 65535) {
        return false;
    }
    port = static_cast<unsigned short>(value);
    return true;
}

// What each way a head can be refused is called in the log, and what the owner is told.
struct HeadRefusal {
    HeadError error;
    const char* text;
    Failure::Kind kind;
};

// A HeadError without a row here falls back to kUnreadable, so the owner is told BadResponse.
const HeadRefusal kHeadRefusals[] = {
    {HeadError::NotHttp, "no HTTP/1.x status line", Failure::Kind::NotHttp},
    {HeadError::TooLong, "head longer than the receive buffer", Failure::Kind::HeadTooLong},
    {HeadError::BadContentLength, "bad Content-Length", Failure::Kind::BadResponse},
    {HeadError::DifferentLengths, "two different Content-Length values",
     Failure::Kind::DifferentLengths},
    {HeadError::UnknownCoding, "a transfer coding other than chunked",
     Failure::Kind::UnknownCoding},
    {HeadError::WrongRange, "a Content-Range that is not the rest of the file from the byte asked",
     Failure::Kind::WrongRange},
    {HeadError::RangeNotAsked, "206 to a request without a range", Failure::Kind::RangeNotAsked},
};

const HeadRefusal kUnreadable = {HeadError::None, "unreadable head", Failure::Kind::BadResponse};

const HeadRefusal& refusalOf(HeadError error) {
    for (const HeadRefusal& refusal : kHeadRefusals) {
        if (refusal.error == error) {
            return refusal;
        }
    }
    return kUnreadable;
}

const char* describe(ChunkError error) {
    switch (error) {
        case ChunkError::SizeTooLong:
            return "chunk size longer than 16 digits";
        case ChunkError::BadLineEnd:
            return "chunk not followed by CR LF";
        default:
            return "chunk size not hexadecimal";
    }
}

}  // namespace

HttpClient::HttpClient() {
    // Socket and reader keep a pointer to this client, so it must stay at its address; copying is
    // deleted in the class.
    m_socket.setHandler(this);
    m_reader.setHandler(&HttpClient::onReaderEvent, this);
}

HttpClient::~HttpClient() {
    m_socket.close();
}

void HttpClient::setHandler(HttpNotifyCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

void HttpClient::get(const char* url, int rangeStart) {
    startGet(url, rangeStart, 0);
}

void HttpClient::startGet(const char* url, int rangeStart, int forwards) {
    close();
    // Set only after close(), which zeroes the count; m_rangeStart below has to wait for the same
    // reason.
    m_forwards = forwards;
    if (rangeStart < 0 || startRequest(url) != UrlCheck::Ok) {
        fail(Failure::Kind::BadUrl, 0);
        return;
    }
    m_rangeStart = rangeStart;
    m_reader.reset(rangeStart, true);
    m_socket.connect(m_host, m_port);
    m_started = true;
}

void HttpClient::post(const char* url, const char* data, int len) {
    close();
    UrlCheck check = startRequest(url);
    if (check == UrlCheck::NoHost && len >= 0) {
        return;  // the owner's own time-out ends such a request
    }
    if (check != UrlCheck::Ok || len < 0 || (len > 0 && !data)) {
        fail(Failure::Kind::BadUrl, 0);
        return;
    }
    m_body.reset(new unsigned char[len > 0 ? len : 1]);  // present even when empty: a POST
    if (len > 0) {
        memcpy(m_body.get(), data, len);
    }
    m_bodyLength = len;
    m_reader.reset(0, false);
    m_socket.connect(m_host, m_port);
    m_started = true;
}

// Copies the URL and takes host, port and path from it; the lengths are checked before anything
// is copied, so no buffer of the client can overrun.
HttpClient::UrlCheck HttpClient::startRequest(const char* url) {
    // A null URL counts as one of full length and is refused. The longest accepted has 255
    // characters, which with the terminator fills m_url.
    size_t urlLen = url ? strnlen(url, kMaxUrl) : kMaxUrl;
    if (urlLen >= static_cast<size_t>(kMaxUrl)) {
        return UrlCheck::Refused;
    }
    memcpy(m_url, url, urlLen + 1);
    const char* scheme = strStrEx(m_url, static_cast<int>(urlLen), "http://");
    const char* slash = scheme ? strchr(scheme + 7, '/') : nullptr;
    if (!slash) {
        return UrlCheck::NoHost;
    }
    const char* hostStart = scheme + 7;
    if (slash - hostStart >= kMaxHost) {
        return UrlCheck::Refused;
    }
    // With "host:8080/a" after the scheme, m_host first takes "host:8080"; the colon then becomes
    // the terminator, leaving "host" and port 8080.
    memcpy(m_host, hostStart, slash - hostStart);
    m_host[slash - hostStart] = '\0';
    m_port = 80;
    if (char* colon = strchr(m_host, ':')) {
        *colon = '\0';
        if (!readPort(colon + 1, m_port)) {
            return UrlCheck::Refused;
        }
    }
    // Points into m_url, so m_url must stay unchanged until sendRequest has written the path.
    m_path = slash;
    return m_host[0] ? UrlCheck::Ok : UrlCheck::NoHost;
}

bool HttpClient::update(float) {
    // The time step is not used: all progress comes from the socket, whose events run inside this
    // call. The request may be over, or replaced by another, when it returns.
    return m_socket.update();
}

void HttpClient::close() {
    // Tells onClose that the request it was working for is gone.
    ++m_request;
    m_socket.close();
    m_body.reset();
    m_started = false;
    m_bodyLength = 0;
    m_rangeStart = 0;
    m_port = 0;
    m_forwards = 0;
    m_answerBytes = 0;
    m_reader.reset(0, false);
    m_failure = Failure();
}

void HttpClient::onConnect(bool ok) {
    if (ok) {
        sendRequest();
    } else {
        fail(m_socket.failure().kind, m_socket.failure().code);
    }
}

void HttpClient::sendRequest() {
    // Head and body share one buffer, so they leave in a single send: the head takes at most
    // kRequestHeadRoom, and the body follows directly at n.
    int size = m_bodyLength + kRequestHeadRoom;
    std::unique_ptr<unsigned char[]> request(new unsigned char[size]);
    char* head = reinterpret_cast<char*>(request.get());
    // snprintf returns the length it wanted, so n is a valid offset only while nothing is cut off.
    // Path and host stay below 256 and 128 characters and the rest is short; raising kMaxUrl or
    // kMaxHost means checking kRequestHeadRoom too.
    int n = snprintf(head, kRequestHeadRoom, "%s%s HTTP/1.1\r\nHost: %s", m_body ? "POST " : "GET ",
                     m_path, m_host);
    if (m_port != 80) {
        n += snprintf(head + n, kRequestHeadRoom - n, ":%d", m_port);
    }
    n += snprintf(head + n, kRequestHeadRoom - n,
                  "\r\nAccept: */*\r\nContent-type: application/x-www-form-urlencoded\r\n"
                  "Accept-Language: zh-cn\r\n");
    // Offset 0 sends no Range line and so asks for the whole resource; offset 500 sends
    // "bytes=500-".
    if (m_rangeStart > 0) {
        n += snprintf(head + n, kRequestHeadRoom - n, "Range: bytes=%d-\r\n", m_rangeStart);
    }
    if (m_body) {
        n += snprintf(head + n, kRequestHeadRoom - n, "Content-Length: %d\r\n", m_bodyLength);
    }
    n += snprintf(head + n, kRequestHeadRoom - n, "Connection: Keep-Alive\r\n\r\n");
    if (m_body) {
        memcpy(request.get() + n, m_body.get(), m_bodyLength);
    }
    m_socket.send(request.get(), n + m_bodyLength);
}

int HttpClient::onReceive(unsigned char* data, int len) {
    if (m_started) {
        // Counted before the reader runs: a callback inside receive may start a new request, which
        // zeroes the count, and adding afterwards would charge it with the old bytes.
        m_answerBytes += len;
        endResponse(m_reader.receive(data, len));
    }
    return len;
}

void HttpClient::onClose() {
    // Noted first because peerClosed can reach the owner's callback; if that starts another
    // request, the outcome belongs to the old one and must not end the new.
    unsigned request = m_request;
    ReadOutcome outcome = m_reader.peerClosed(m_socket.closedByPeer());
    if (request != m_request) {
        return;  // the owner started another request from a callback
    }
    if (outcome == ReadOutcome::Pending) {
        notifyEvent(HTTP_NOTIFY_CLOSED, nullptr);
    } else {
        endResponse(outcome);
    }
}

// The connection is closed before the event, so an owner who starts the next request from the
// callback keeps it.
void HttpClient::endResponse(ReadOutcome outcome) {
    switch (outcome) {
        case ReadOutcome::Complete:
            // Closes the socket and not the whole client: close() would also reset the reader and
            // m_failure, which the owner still reads from the callback through getStatusCode,
            // rangeTotal and failure.
            m_socket.close();
            notifyEvent(HTTP_NOTIFY_COMPLETE, nullptr);
            return;
        case ReadOutcome::Rejected:
            // The request ends here: the peer's later close must not end it a second time.
            LOG_INFO("HTTP status %d", m_reader.statusCode());
            m_socket.close();
            fail(Failure::Kind::HttpStatus, m_reader.statusCode());
            return;
        case ReadOutcome::Malformed:
            refuseResponse();
            return;
        case ReadOutcome::TooLarge:
            LOG_INFO("response body of 2 GiB or more");
            m_socket.close();
            fail(Failure::Kind::TooLarge, 0);
            return;
        case ReadOutcome::Redirect:
            followRedirect();
            return;
        case ReadOutcome::Pending:
            return;
    }
}

void HttpClient::refuseResponse() {
    HeadError error = m_reader.headError();
    // No head error means the head was accepted and the chunk framing of the body failed.
    if (error == HeadError::None) {
        LOG_INFO("unreadable response: %s", describe(m_reader.chunkError()));
        m_socket.close();
        fail(Failure::Kind::BadResponse, 0);
        return;
    }
    const HeadRefusal& refusal = refusalOf(error);
    LOG_INFO("unreadable response: %s", refusal.text);
    m_socket.close();
    if (error == HeadError::UnknownCoding) {
        // Written before fail(), whose event lets the owner read it; a coding longer than 63
        // characters is cut.
        snprintf(m_failure.detail, sizeof m_failure.detail, "%s", m_reader.head().transferCoding());
    }
    fail(refusal.kind, 0);
}

// A gateway page that forwards to itself, or to another like it, would be followed for ever.
void HttpClient::followRedirect() {
    // The owner's own request has count 0 and each forward adds one, so five pages are followed
    // and the sixth is refused.
    if (m_forwards >= kMaxForwards) {
        LOG_INFO("more than %d forwards in a row", kMaxForwards);
        m_socket.close();
        fail(Failure::Kind::TooManyForwards, 0);
        return;
    }
    int len = m_reader.redirectLength();
    if (len >= kMaxUrl) {
        m_socket.close();
        fail(Failure::Kind::BadResponse, 0);
        return;
    }
    // Copied out of the reader because startGet resets it through close() before it parses the
    // URL.
    char target[kMaxUrl];
    memcpy(target, m_reader.redirectTarget(), len);
    target[len] = '\0';
    LOG_INFO("redirect url:%s\r\n", target);
    // Range and count are passed by value, so they survive the close() inside startGet.
    // answerBytes() starts again from 0 for the forwarded request.
    startGet(target, m_rangeStart, m_forwards + 1);
}

void HttpClient::notifyEvent(HTTPNOTIFY event, void* param) {
    if (m_callback) {
        m_callback(m_userData, event, param);
    }
}

// Keeps a detail set just before.
void HttpClient::fail(Failure::Kind kind, int code) {
    // Both fields are set before the event, since the owner reads failure() from the callback.
    // That callback may also start a request that clears them, so nothing here touches the state
    // afterwards.
    m_failure.kind = kind;
    m_failure.code = code;
    notifyEvent(HTTP_NOTIFY_ERROR, nullptr);
}

void HttpClient::onReaderEvent(void* self, HTTPNOTIFY event, void* param) {
    // self is the client given to the reader in the constructor.
    static_cast<HttpClient*>(self)->notifyEvent(event, param);
}

}  // namespace net
