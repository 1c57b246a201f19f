#pragma once

namespace net {

/// Receives the events of a Socket; every call runs on the socket's thread, inside its update()
/// or send().
class ISocketEventHandler {
public:
    /// Offered the bytes held in the socket's receive buffer, from its start (valid only during
    /// the call); returns how many of them it consumed.
    virtual int onReceive(unsigned char* data, int len) = 0;
    /// The connection attempt ended, successfully or not.
    virtual void onConnect(bool ok) = 0;
    /// An established connection ended: closed by the peer, or a receive or send failed.
    virtual void onClose() = 0;

protected:
    // Handlers are never deleted through this interface.
    ~ISocketEventHandler() = default;
};

}  // namespace net
