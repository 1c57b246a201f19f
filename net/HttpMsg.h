#pragma once

#include <sys/time.h>

#include <atomic>
#include <string>

#include "net/HttpClient.h"
#include "net/HttpMsgHandler.h"
#include "net/MsgEnvelope.h"
#include "net/MsgQueue.h"
#include "net/Mutex.h"
#include "net/NetMsg.h"
#include "net/Thread.h"

namespace net {

class Clock;
class TickSource;

/// Numbered request and response messages to and from one server over HTTP POST,
/// each in an enciphered envelope (see MsgEnvelope). A worker thread posts the
/// queued envelopes one at a time; the responses, and a failure record (result
/// -1, payload the integer 6) for each request that fails or stays unanswered,
/// reach the handler on the main thread every 0.1 s, in the order they came.
///
///     HttpMsg channel(&ticks);
///     channel.setUrl("http://127.0.0.1:8080/msg");
///     channel.setHandler(&owner);           // owner.parse() gets every answer
///     channel.sendMsg(12, payload, len);
class HttpMsg final : public Thread {
public:
    /// Time a request may wait for its first response piece, and for each further piece.
    static constexpr int kAnswerTimeoutMs = 20000;
    static constexpr int kPieceTimeoutMs = 10000;
    /// How often the worker looks at its client and the request queue.
    static constexpr int kPassMs = 1;

    /// Starts the worker. `ticks` (not owned, outlives the channel) calls update() every
    /// 0.1 s; with null the owner calls update() itself. `clock` (not owned, null: the
    /// system's) times the requests.
    explicit HttpMsg(TickSource* ticks = nullptr, const Clock* clock = nullptr);
    /// Stops and joins the worker, then frees whatever is still queued.
    ~HttpMsg() override;

    /// Sets the server's URL (copied).
    void setUrl(const char* url);
    /// Sets who receives the records (not owned; null discards them).
    void setHandler(HttpMsgHandler* handler) { m_handler = handler; }
    /// Enciphers the payload `data[0, len)` (copied) and queues it as message `number`;
    /// a payload that no envelope can hold gets a failure record instead. Main thread.
    void sendMsg(unsigned short number, const char* data, short len);
    /// Frees every queued envelope and every response not yet delivered.
    void clean();
    /// Asks the worker to end after its current pass.
    void stop() override;
    /// The worker's loop.
    void run() override;
    /// Hands every queued record to the handler, in order. Main thread.
    void update(float dt);

private:
    static void onHttpEvent(void* channel, HTTPNOTIFY event, void* param);
    void onData(const HTTP_PIECE* piece);
    void realSend();
    void checkTimeout();
    bool copyUrl(char* url);
    void onMsg(const unsigned char* data, int len);
    void fail();
    void queueFailure(unsigned short number);

    TickSource* m_ticks;
    const Clock* m_clock;
    HttpMsgHandler* m_handler = nullptr;
    HttpClient m_client;
    MsgQueue<NET_MSG*> m_responses;
    MsgQueue<REQUEST_ITEM*> m_requests;
    std::atomic<bool> m_running{true};

    Mutex m_urlLock;
    std::string m_url;  // guarded by m_urlLock: set on the main thread, read by the worker

    // The request in flight: the worker's alone.
    bool m_inFlight = false;
    bool m_overflow = false;  // the response body outgrew the receive buffer
    unsigned short m_currentNumber = 0;
    int m_received = 0;
    int m_timeoutMs = kAnswerTimeoutMs;
    timeval m_lastActivity{};
    unsigned char m_recvBuffer[MsgEnvelope::kMaxSize];
    unsigned char m_cipherBuffer[MsgEnvelope::kMaxSize];

    // sendMsg's working space: the main thread's alone.
    unsigned char m_buildBuffer[MsgEnvelope::kMaxSize];
    unsigned char m_sendBuffer[MsgEnvelope::kMaxSize];

    // update's copy of the record being delivered: the main thread's alone.
    NET_MSG m_delivery;
    unsigned char m_deliveryBuffer[MsgEnvelope::kMaxSize];
};

}  // namespace net
