#pragma once

#include <memory>

#include "net/Failure.h"
#include "net/HttpNotify.h"
#include "net/HttpResponseReader.h"
#include "net/ISocketEventHandler.h"
#include "net/Socket.h"

namespace net {

class Clock;

/// One HTTP/1.1 request at a time over its own Socket: a GET (from a byte offset on when asked)
/// or a form POST. The body reaches the callback in pieces of at most 8024 bytes. No thread: the
/// owner calls update() repeatedly and every callback runs inside it. A request ends with one
/// event: COMPLETE, ERROR or CLOSED. A body with neither a length nor chunks is complete at the
/// peer's orderly close; any other close, or a reset, ends the request with CLOSED after the body
/// bytes that came. Informational (1xx) answers are read past; an answer that is no HTTP/1.x
/// head, a transfer coding other than chunked, a 206 that is not the rest of the resource from
/// the byte asked for, or more than kMaxForwards gateway pages in a row end it with ERROR, and
/// failure() says which. From a callback the owner may call get, post or close, but must not
/// destroy the client.
class HttpClient final : public ISocketEventHandler {
public:
    static const int kMaxUrl = 256;     // a URL or forward target of this length or more is refused
    static const int kMaxHost = 128;    // so is a host part of this length or more
    static const int kMaxForwards = 5;  // interstitial pages followed in a row before failing

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    /// Sets the receiver of the events and the user data passed back to it (neither owned).
    void setHandler(HttpNotifyCallback callback, void* userData);
    /// Sets where the connect time-out reads the time (not owned; null: the system clock).
    void setClock(const Clock* clock) { m_socket.setClock(clock); }
    /// Starts a GET of url (copied) for the bytes from rangeStart on (0: the whole resource);
    /// a URL without a usable host raises HTTP_NOTIFY_ERROR at once.
    void get(const char* url, int rangeStart);
    /// Starts a POST of len body bytes (copied) to url; a URL without a host does nothing, one
    /// that is too long or has a bad port raises HTTP_NOTIFY_ERROR at once.
    void post(const char* url, const char* data, int len);
    /// Advances the request by one step; returns true when bytes arrived in it.
    bool update(float dt);
    /// Ends the request without an event and forgets it.
    void close();
    /// Returns the status code of the current response, 0 until its head has been read.
    int getStatusCode() const { return m_reader.statusCode(); }
    /// Returns the total of a 206's Content-Range (the whole resource's length), 0 for any other
    /// answer or before its head has been read.
    int rangeTotal() const { return m_reader.head().rangeTotal(); }
    /// Returns the bytes received for the current request so far, heads included.
    int answerBytes() const { return m_answerBytes; }
    /// Returns why the request raised HTTP_NOTIFY_ERROR; kind None until it has, and again
    /// after close() or the next request. Its detail names an UnknownCoding's coding.
    const Failure& failure() const { return m_failure; }

    /// Socket events; they drive the request.
    int onReceive(unsigned char* data, int len) override;
    void onConnect(bool ok) override;
    void onClose() override;

private:
    enum class UrlCheck { Ok, NoHost, Refused };

    void startGet(const char* url, int rangeStart, int forwards);
    UrlCheck startRequest(const char* url);
    void sendRequest();
    void endResponse(ReadOutcome outcome);
    void refuseResponse();
    void followRedirect();
    void notifyEvent(HTTPNOTIFY event, void* param);
    void fail(Failure::Kind kind, int code);
    static void onReaderEvent(void* self, HTTPNOTIFY event, void* param);

    Socket m_socket;
    bool m_started = false;
    unsigned m_request = 0;  // advanced by close(), so a callback's new request is noticed
    HttpNotifyCallback m_callback = nullptr;
    void* m_userData = nullptr;
    char m_url[kMaxUrl] = {};
    char m_host[kMaxHost] = {};
    const char* m_path = "/";
    unsigned short m_port = 0;
    std::unique_ptr<unsigned char[]> m_body;  // null for a GET
    int m_bodyLength = 0;
    int m_rangeStart = 0;
    int m_forwards = 0;     // interstitial pages followed in a row to reach this request
    int m_answerBytes = 0;  // bytes received for this request
    HttpResponseReader m_reader;
    Failure m_failure;
};

}  // namespace net
