// Feeds outside bytes to the HTTP response reading, in random pieces: the reader on its own (with
// the interstitial-page test, whose redirect is only recorded) and the whole client's onReceive
// for a POST (which follows no redirect, so nothing is ever connected). The pieces delivered must
// stay within the buffer, nothing may follow the end of a response, and a body of announced length
// is complete only once all of it has been delivered, however the connection ends.
//
// Input: byte 0 chooses the mode, the page test and whether the reader's peer closes in order or
// resets, byte 1 the range start, bytes 2 to 5 seed the piece sizes; the rest is the response.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/HttpClient.h"
#include "net/HttpResponseReader.h"
#include "net/Log.h"

namespace {

struct Watch {
    bool ended = false;
    int lengthEvents = 0;
    long long length = 0;  // as announced by the length event
    long long delivered = 0;
};

void check(bool ok) {
    if (!ok) {
        abort();
    }
}

// A body whose length was announced is complete only with every byte of it.
void checkComplete(const Watch& watch) {
    check(watch.length == 0 || watch.delivered == watch.length);
}

void onEvent(void* self, net::HTTPNOTIFY event, void* param) {
    Watch& watch = *static_cast<Watch*>(self);
    check(!watch.ended);
    if (event == net::HTTP_NOTIFY_LENGTH) {
        check(++watch.lengthEvents == 1);
        watch.length = reinterpret_cast<intptr_t>(param);
    } else if (event == net::HTTP_NOTIFY_DATA) {
        const net::HTTP_PIECE& piece = *static_cast<net::HTTP_PIECE*>(param);
        check(piece.len >= 1 && piece.len <= net::HttpResponseReader::kBufferSize);
        volatile unsigned char touch = piece.data[0] ^ piece.data[piece.len - 1];
        (void)touch;
        watch.delivered += piece.len;
    } else {
        if (event == net::HTTP_NOTIFY_COMPLETE) {
            checkComplete(watch);
        }
        watch.ended = true;  // complete, error or closed: the response is over
    }
}

void ignoreLog(const char*) {}

// Piece sizes from a small generator: mostly short, now and then long.
int nextPiece(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    uint32_t r = state >> 8;
    return (r & 7) == 0 ? 1 + static_cast<int>(r % 9000) : 1 + static_cast<int>(r % 48);
}

void feedReader(const unsigned char* data, int len, int rangeStart, bool checkPage, bool orderly,
                uint32_t seed) {
    Watch watch;
    net::HttpResponseReader reader;
    reader.setHandler(&onEvent, &watch);
    reader.reset(rangeStart, checkPage);
    net::ReadOutcome outcome = net::ReadOutcome::Pending;
    for (int at = 0; at < len && outcome == net::ReadOutcome::Pending;) {
        int n = nextPiece(seed);
        n = n < len - at ? n : len - at;
        outcome = reader.receive(data + at, n);
        at += n;
    }
    if (outcome == net::ReadOutcome::Pending) {
        outcome = reader.peerClosed(orderly);
    }
    if (outcome == net::ReadOutcome::Complete) {
        checkComplete(watch);
    }
    if (outcome == net::ReadOutcome::Redirect) {
        check(reader.redirectLength() > 0 && reader.redirectLength() <= len);
    }
    check(watch.delivered <= len);
}

void feedClient(const unsigned char* data, int len, uint32_t seed) {
    Watch watch;
    net::HttpClient client;
    client.setHandler(&onEvent, &watch);
    // Digits and dots that are no address: the request is started, nothing is connected.
    client.post("http://999.0.0.1/form", "a=1", 3);
    for (int at = 0; at < len;) {
        int n = nextPiece(seed);
        n = n < len - at ? n : len - at;
        client.onReceive(const_cast<unsigned char*>(data) + at, n);
        at += n;
    }
    if (!watch.ended) {
        client.onClose();
    }
    check(watch.delivered <= len);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    net::setLogSink(&ignoreLog);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6 || size > 1 << 20) {
        return 0;
    }
    uint32_t seed = data[2] | data[3] << 8 | data[4] << 16 | static_cast<uint32_t>(data[5]) << 24;
    int rangeStart = data[1] * 100;
    const unsigned char* response = data + 6;
    int len = static_cast<int>(size - 6);
    if (data[0] & 1) {
        feedClient(response, len, seed);
    } else {
        feedReader(response, len, rangeStart, (data[0] & 2) != 0, (data[0] & 4) == 0, seed);
    }
    return 0;
}
