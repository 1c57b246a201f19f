#pragma once

#include <sys/time.h>

#include "net/Failure.h"
#include "net/ISocketEventHandler.h"

namespace net {

class Clock;

/// Adds the non-blocking flag to the descriptor's status flags; returns 0, or -1 when reading or
/// writing them fails.
int setNonblocking(int fd);
/// Returns the calling thread's last system error number.
int getError();

/// A TCP client connection over IPv4 that never blocks its caller. It has no thread: its owner
/// calls update() over and over, and each call advances the connection by one step. Host names
/// are resolved on IpFetcher's thread. A Socket belongs to the thread that calls it.
class Socket {
public:
    static const int kBufferSize = 8192;
    static const int kConnectTimeoutMs = 15000;

    Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    /// Closes the connection; waits for a resolution of this socket that is still running.
    ~Socket();

    /// Sets the receiver of the events (not owned; null drops them and consumes nothing).
    void setHandler(ISocketEventHandler* handler) { m_handler = handler; }
    /// Sets where the connect time-out reads the time (not owned; null: the system clock).
    void setClock(const Clock* clock);
    /// Starts a connection attempt to a dotted address or a host name and returns at once; the
    /// outcome arrives as onConnect in a later update(). Any earlier connection is closed first.
    /// One name resolution runs in the process at a time: a name given while another socket's
    /// resolution is pending fails, with onConnect(false) in the next update().
    void connect(const char* host, unsigned short port);
    /// Advances the connection by one step; returns true when bytes were received in it.
    bool update();
    /// Sends the bytes in one non-blocking call (not kept); a short send closes the connection
    /// and reports onClose. Does nothing when no socket is open.
    void send(unsigned char* data, int len);
    /// Closes the connection, without an event; a connection attempt under way is abandoned.
    void close();
    /// Returns true once the connection is established, until it is closed.
    bool isConnected() const { return m_connected; }
    /// Returns true when the connection that last reported onClose was ended by the peer's
    /// orderly close, false when a reset, a failed receive or a short send ended it.
    bool closedByPeer() const { return m_closedByPeer; }
    /// Returns why the last connection attempt failed (NoSuchHost or ConnectFailed); kind None
    /// while none has since connect().
    const Failure& failure() const { return m_failure; }
    /// Returns true when every character is a decimal digit or a full stop (the empty text too).
    static bool isIP(const char* text);

private:
    void connectAddress(const char* host, unsigned short port);
    bool checkConnect();
    void parseHostName();
    void finishResolution();
    void onConnect(bool ok);
    void failConnect(Failure::Kind kind, int code);
    int onRecv(unsigned char* data, int len);
    void offerBuffer();
    void closeWithEvent(bool byPeer);

    bool m_connected = false;
    int m_fd = -1;
    unsigned char m_buffer[kBufferSize];
    int m_buffered = 0;
    ISocketEventHandler* m_handler = nullptr;
    const Clock* m_clock;
    timeval m_connectStart{};
    bool m_resolving = false;            // this socket's name resolution is pending
    bool m_connectWhenResolved = false;  // cleared by close(): the resolution then leads nowhere
    bool m_failPending = false;          // the attempt failed before any socket existed
    bool m_closedByPeer = false;
    Failure m_failure;
    unsigned short m_port = 0;
    unsigned m_generation = 0;  // advanced by connect(), so loops notice a new connection
};

}  // namespace net
