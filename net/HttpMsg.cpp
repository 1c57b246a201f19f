/*
 * Moves numbered messages between a main thread and a worker thread that meet at two queues.
 * sendMsg() seals a payload and queues it; the worker loop in run() posts one envelope at a time,
 * gathers the response pieces in a buffer, opens the result and queues a record, which update()
 * hands to the handler. Failures travel the same response queue as answers. The client and the
 * in-flight state belong to the worker once it has started, so they need no lock.
 */
#include "net/HttpMsg.h"

#include <unistd.h>

#include <cstring>

#include "net/AutoMutex.h"
#include "net/Clock.h"
#include "net/Log.h"
#include "net/MemoryStream.h"
#include "net/TickSource.h"
#include "net/TimeUtil.h"

namespace net {

namespace {

const float kDeliveryInterval = 0.1f;
const int kMaxUrl = 256;

}  // namespace

HttpMsg::HttpMsg(TickSource* ticks, const Clock* clock)
    : m_ticks(ticks), m_clock(clock ? clock : Clock::system()) {
    m_client.setHandler(&HttpMsg::onHttpEvent, this);
    m_client.setClock(m_clock);
    if (m_ticks) {
        m_ticks->start(this, kDeliveryInterval, [this](float dt) { update(dt); });
    }
    // Started last, because the worker uses the client and the clock at once and without a lock.
    if (start() != 0) {
        LOG_INFO("HttpMsg: the worker thread cannot be started");
    }
}

HttpMsg::~HttpMsg() {
    if (m_ticks) {
        m_ticks->stop(this);
    }
    // The worker must have ended before clean(), or it could still queue a record that nobody
    // frees.
    stop();
    wait();
    clean();
}

void HttpMsg::setUrl(const char* url) {
    AutoMutex scope(&m_urlLock);
    m_url = url ? url : "";
}

void HttpMsg::sendMsg(unsigned short number, const char* data, short len) {
    unsigned char key[MsgEnvelope::kKeySize];
    if (!MsgEnvelope::drawKey(key)) {
        LOG_INFO("HttpMsg::sendMsg no random key for message %d", number);
        queueFailure(number);
        return;
    }
    int size = MsgEnvelope::seal(key, number, reinterpret_cast<const unsigned char*>(data), len,
                                 m_buildBuffer, m_sendBuffer);
    if (size < 0) {
        LOG_INFO("HttpMsg::sendMsg payload of %d bytes does not fit, message %d", len, number);
        queueFailure(number);
        return;
    }
    // The queue owns the item from here on; realSend() or clean() frees it together with its
    // bytes.
    REQUEST_ITEM* item = new REQUEST_ITEM;
    item->number = number;
    item->size = size;
    item->data = new unsigned char[size];
    std::memcpy(item->data, m_sendBuffer, size);
    m_requests.pushBack(item);
}

void HttpMsg::clean() {
    while (NET_MSG* msg = m_responses.popFront()) {
        delete[] msg->data;
        delete msg;
    }
    while (REQUEST_ITEM* item = m_requests.popFront()) {
        delete[] item->data;
        delete item;
    }
}

void HttpMsg::stop() {
    m_running = false;
}

void HttpMsg::run() {
    while (m_running) {
        m_client.update(0);
        // Closing the client waits until update() has returned, since the overflow is noticed
        // inside one of its callbacks.
        if (m_overflow) {
            LOG_INFO("HttpMsg: response to message %d is over %d bytes", m_currentNumber,
                     MsgEnvelope::kMaxSize);
            m_client.close();
            fail();
        }
        realSend();
        checkTimeout();
        usleep(kPassMs * 1000);
    }
    m_client.close();
}

void HttpMsg::realSend() {
    if (m_inFlight) {
        return;
    }
    REQUEST_ITEM* item = m_requests.popFront();
    if (!item) {
        return;
    }
    char url[kMaxUrl] = {};
    bool urlFits = copyUrl(url);
    m_received = 0;
    m_overflow = false;
    m_timeoutMs = kAnswerTimeoutMs;
    m_lastActivity = m_clock->now();
    // In flight before posting: a post that fails at once reports it from inside post().
    m_currentNumber = item->number;
    m_inFlight = true;
    if (urlFits) {
        m_client.post(url, reinterpret_cast<char*>(item->data), item->size);
    } else {
        LOG_INFO("HttpMsg: the URL is longer than %d characters, message %d", kMaxUrl - 1,
                 item->number);
        fail();
    }
    delete[] item->data;
    delete item;
}

void HttpMsg::checkTimeout() {
    // The limit is counted from the last piece: with a first piece after 15 s, the request fails
    // once 25 s have passed, not 20.
    if (m_inFlight && timeDiff(m_clock->now(), m_lastActivity) > m_timeoutMs) {
        LOG_INFO("HttpMsg: message %d timed out after %d ms", m_currentNumber, m_timeoutMs);
        m_client.close();
        fail();
    }
}

bool HttpMsg::copyUrl(char* url) {
    AutoMutex scope(&m_urlLock);
    // The terminator needs a place too, so 255 characters fit and 256 do not.
    if (m_url.size() >= static_cast<size_t>(kMaxUrl)) {
        return false;
    }
    std::memcpy(url, m_url.c_str(), m_url.size() + 1);
    return true;
}

void HttpMsg::onHttpEvent(void* channel, HTTPNOTIFY event, void* param) {
    HttpMsg* self = static_cast<HttpMsg*>(channel);
    // Once a request has been answered or failed, its late events are dropped, so it cannot yield
    // a second record.
    if (!self->m_inFlight) {
        return;
    }
    switch (event) {
        case HTTP_NOTIFY_DATA:
            self->onData(static_cast<const HTTP_PIECE*>(param));
            break;
        case HTTP_NOTIFY_COMPLETE:
            if (!self->m_overflow) {
                self->m_inFlight = false;
                self->onMsg(self->m_recvBuffer, self->m_received);
            }
            break;
        case HTTP_NOTIFY_ERROR:
            self->fail();
            break;
        default:  // a connection closed before the body is complete ends by the time-out
            break;
    }
}

void HttpMsg::onData(const HTTP_PIECE* piece) {
    m_timeoutMs = kPieceTimeoutMs;
    m_lastActivity = m_clock->now();
    // m_received never exceeds the buffer size, so the room left is never negative: with 100 bytes
    // left, a piece of 100 fits and one of 101 overflows. After that even small pieces are
    // dropped.
    if (m_overflow || piece->len > MsgEnvelope::kMaxSize - m_received) {
        m_overflow = true;  // the worker loop fails the request outside the client's call
        return;
    }
    std::memcpy(m_recvBuffer + m_received, piece->data, piece->len);
    m_received += piece->len;
}

void HttpMsg::fail() {
    m_inFlight = false;
    m_overflow = false;
    queueFailure(m_currentNumber);
}

void HttpMsg::onMsg(const unsigned char* data, int len) {
    MsgEnvelope::Contents contents;
    if (!MsgEnvelope::open(data, len, m_cipherBuffer, &contents)) {
        LOG_INFO("HttpMsg: response to message %d is no envelope (%d bytes)", m_currentNumber, len);
        queueFailure(m_currentNumber);
        return;
    }
    NET_MSG* msg = new NET_MSG;
    // The number comes from the envelope, not from m_currentNumber, which only labels failures.
    msg->number = contents.number;
    msg->length = contents.length;
    msg->data = new unsigned char[contents.length];
    std::memcpy(msg->data, contents.payload, contents.length);
    m_responses.pushBack(msg);
}

// Runs on either thread, so it touches nothing but its new record and the queue.
void HttpMsg::queueFailure(unsigned short number) {
    NET_MSG* msg = new NET_MSG;
    msg->number = number;
    msg->length = 4;
    msg->result = -1;
    msg->data = new unsigned char[4];
    MemoryStream stream(reinterpret_cast<char*>(msg->data));
    stream.writeDword(HTTP_NOTIFY_ERROR);
    m_responses.pushBack(msg);
}

void HttpMsg::update(float) {
    while (NET_MSG* msg = m_responses.popFront()) {
        m_delivery = *msg;
        std::memcpy(m_deliveryBuffer, msg->data, msg->length);
        // The copied record still points to the heap payload freed next, so it is turned to the
        // member buffer, which the following record overwrites.
        m_delivery.data = m_deliveryBuffer;
        delete[] msg->data;
        delete msg;
        if (m_handler) {
            m_handler->parse(&m_delivery);
        }
    }
}

}  // namespace net
