#pragma once

namespace net {

/// The message channel's envelope: an 8-byte key in the clear, then, enciphered
/// with DES-ECB under that key, the message number, the payload length, 4
/// reserved bytes, the payload and padding to a whole number of blocks (all
/// integers little-endian).
class MsgEnvelope {
public:
    static constexpr int kKeySize = 8;
    static constexpr int kHeadSize = 16;
    /// Largest envelope, request or response.
    static constexpr int kMaxSize = 8192;
    static constexpr int kMaxPayload = kMaxSize - kHeadSize;

    /// What a deciphered envelope holds; `payload` points into the caller's buffer.
    struct Contents {
        unsigned short number = 0;
        unsigned short length = 0;
        const unsigned char* payload = nullptr;
    };

    /// Fills `key` with fresh bytes from the system's random generator; returns false when
    /// it has none to give.
    static bool drawKey(unsigned char key[kKeySize]);

    /// Returns the size of an envelope for a payload of `len` bytes.
    static int sizeFor(int len);

    /// Writes the envelope for `payload[0, len)` into `out`, using `build` as working space
    /// (both the caller's, kMaxSize bytes each); returns its size, or -1 when `len` is
    /// negative or above kMaxPayload (nothing written).
    static int seal(const unsigned char key[kKeySize], unsigned short number,
                    const unsigned char* payload, int len, unsigned char* build,
                    unsigned char* out);

    /// Deciphers the envelope `body[0, len)` into `plain` (the caller's, kMaxSize bytes) and
    /// fills `contents`; returns false, leaving `contents` alone, when the body is shorter
    /// than kHeadSize, longer than kMaxSize or states more payload than it carries.
    static bool open(const unsigned char* body, int len, unsigned char* plain, Contents* contents);
};

}  // namespace net
