#pragma once

#include "net/ChunkDecoder.h"
#include "net/HttpNotify.h"
#include "net/HttpResponseHead.h"

namespace net {

/// What the owner of a response reader has to do after feeding it.
enum class ReadOutcome {
    Pending,    // nothing: the response goes on, or is being ignored
    Complete,   // the body is complete
    Rejected,   // the status is neither 200 nor 206 (nor 1xx, which is read past)
    Malformed,  // the head or the chunk framing cannot be used (see headError, chunkError)
    TooLarge,   // the body is 2 GiB or longer: its length does not fit into an int
    Redirect,   // the body is the gateway's interstitial page; its target is redirectTarget()
};

/// Reads one HTTP response from the bytes received, in whatever pieces they come, and hands its
/// body on in pieces of at most kBufferSize bytes: HTTP_NOTIFY_LENGTH and HTTP_NOTIFY_DATA go to
/// the callback as they happen, everything that ends the response is returned as an outcome.
class HttpResponseReader {
public:
    static const int kBufferSize = 8024;

    /// Sets the receiver of the LENGTH and DATA events; userData is passed back to it.
    void setHandler(HttpNotifyCallback callback, void* userData);
    /// Starts a new response to a request for the bytes from rangeStart on; checkPage asks for the
    /// interstitial-page test on the first piece of the body. May be called from the callback.
    void reset(int rangeStart, bool checkPage);
    /// Takes received bytes (all of them, always); returns what the owner has to do next.
    ReadOutcome receive(const unsigned char* data, int len);
    /// Takes the end of the connection: delivers the body bytes still held, and completes a body
    /// that only the close can end when the peer closed in order (not by a reset); returns what
    /// the owner has to do. Pending: the response ended before it was complete.
    ReadOutcome peerClosed(bool orderly);
    /// Returns the status code of the head, 0 before the head is complete.
    int statusCode() const { return m_headComplete ? m_head.statusCode() : 0; }
    /// Returns the response's head, to be read once statusCode() is above 0.
    const HttpResponseHead& head() const { return m_head; }
    /// Returns why the head was refused, HeadError::None when it was not.
    HeadError headError() const { return m_headError; }
    /// Returns why the chunk framing was refused, ChunkError::None when it was not.
    ChunkError chunkError() const { return m_chunks.error(); }
    /// Returns the forward target of an interstitial page, pointing into the reader's buffer (not
    /// terminated, redirectLength() bytes); valid until the next reset or receive.
    const char* redirectTarget() const { return m_redirect; }
    /// Returns the length of the forward target, 0 when there is none.
    int redirectLength() const { return m_redirectLength; }

private:
    enum class State {
        Head,      // the head arrives in the buffer, up to its empty line
        Body,      // the body arrives and is delivered in pieces
        Ignoring,  // the response ended or cannot be used: further bytes are dropped
    };

    ReadOutcome receiveHead(const unsigned char* data, int len);
    int findHeadEnd(int from) const;
    bool beginsAsStatusLine(int to) const;
    ReadOutcome startBody(int headLen, const unsigned char* data, int len);
    ReadOutcome receiveBody(const unsigned char* data, int len);
    int takeBytes(const unsigned char* data, int len, bool& chunkEnd, ReadOutcome& outcome);
    ReadOutcome deliver(bool chunkEnd);
    bool findInterstitialPage();
    void notify(HTTPNOTIFY event, void* param);

    HttpNotifyCallback m_callback = nullptr;
    void* m_userData = nullptr;
    unsigned m_generation = 0;  // advanced by reset, so a loop notices a reset from a callback
    State m_state = State::Head;
    int m_rangeStart = 0;
    bool m_checkPage = false;
    bool m_pageTested = false;
    bool m_headComplete = false;
    bool m_lengthSent = false;
    HttpResponseHead m_head;
    HeadError m_headError = HeadError::None;
    ChunkDecoder m_chunks;
    unsigned char m_buffer[kBufferSize];
    int m_buffered = 0;
    int m_delivered = 0;
    const char* m_redirect = nullptr;
    int m_redirectLength = 0;
};

}  // namespace net
