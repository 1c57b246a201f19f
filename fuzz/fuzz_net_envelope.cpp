// Response bodies from the network as message envelopes: open, then seal the
// payload again under the same key and open that; both must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/MsgEnvelope.h"

using net::MsgEnvelope;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned char plain[MsgEnvelope::kMaxSize];
    static unsigned char build[MsgEnvelope::kMaxSize];
    static unsigned char sealed[MsgEnvelope::kMaxSize];
    static unsigned char again[MsgEnvelope::kMaxSize];
    int len = size > static_cast<size_t>(MsgEnvelope::kMaxSize) + 1 ? MsgEnvelope::kMaxSize + 1
                                                                    : static_cast<int>(size);
    MsgEnvelope::Contents contents;
    if (!MsgEnvelope::open(data, len, plain, &contents)) {
        return 0;
    }
    int sealedSize =
        MsgEnvelope::seal(data, contents.number, contents.payload, contents.length, build, sealed);
    MsgEnvelope::Contents reopened;
    if (sealedSize < 0 || !MsgEnvelope::open(sealed, sealedSize, again, &reopened) ||
        reopened.number != contents.number || reopened.length != contents.length ||
        std::memcmp(reopened.payload, contents.payload, contents.length) != 0) {
        std::abort();
    }
    return 0;
}
