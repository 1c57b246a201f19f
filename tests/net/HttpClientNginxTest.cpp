/*
 * Fetches a 50 MiB file from a real nginx server through net::HttpClient, once whole and once from
 * a byte offset. The suite set-up writes one buffer of repeatable bytes to the server's document
 * root before it starts nginx, and both tests share that server and buffer. Each test hands its
 * own record to the download helper, which polls the client while the record's callback hashes the
 * pieces, and then compares count, length and digest with the matching part of the buffer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "net/HttpClient.h"
#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Sha256.h"

namespace {

const int kFileSize = 50 * 1024 * 1024;

// Hashes the body as it arrives and keeps the events that frame it.
struct Download {
    nettest::Sha256 hash;
    long long received = 0;
    int lengthEvents = 0;
    intptr_t length = -1;
    bool complete = false;
    bool failed = false;

    static void callback(void* self, net::HTTPNOTIFY event, void* param) {
        Download& d = *static_cast<Download*>(self);
        if (event == net::HTTP_NOTIFY_LENGTH) {
            ++d.lengthEvents;
            // The length travels in the pointer value itself, so it is cast back and not
            // dereferenced; for a data event the pointer does lead to a piece.
            d.length = reinterpret_cast<intptr_t>(param);
        } else if (event == net::HTTP_NOTIFY_DATA) {
            const net::HTTP_PIECE& piece = *static_cast<net::HTTP_PIECE*>(param);
            d.hash.update(piece.data, piece.len);
            d.received += piece.len;
        } else if (event == net::HTTP_NOTIFY_COMPLETE) {
            d.complete = true;
        } else {
            d.failed = true;
        }
    }
};

class HttpClientNginxTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_nginx = new nettest::NginxServer();
        s_content.resize(kFileSize);
        uint32_t state = 12345;
        for (char& byte : s_content) {
            state = state * 1103515245u + 12345u;
            // Takes bits 23 to 30, because the low bits of such a generator repeat after very few
            // steps and would give a patterned file.
            byte = static_cast<char>(state >> 23);
        }
        std::ofstream(s_nginx->docRoot() + "/big.bin", std::ios::binary) << s_content;
        s_started = s_nginx->start();
    }
    static void TearDownTestSuite() {
        delete s_nginx;
        s_nginx = nullptr;
        s_content = std::string();
    }

    // Downloads big.bin from rangeStart on, driving the client in a tight loop.
    void download(int rangeStart, Download& d) {
        // A failed assertion leaves only this helper; the test goes on with an untouched record,
        // so its own checks fail too.
        ASSERT_TRUE(s_started) << s_nginx->lastError();
        net::HttpClient client;
        client.setHandler(&Download::callback, &d);
        client.get(s_nginx->url("/big.bin").c_str(), rangeStart);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!d.complete && !d.failed && std::chrono::steady_clock::now() < end) {
            client.update(0);
        }
        EXPECT_EQ(rangeStart > 0 ? 206 : 200, client.getStatusCode());
    }

    static nettest::NginxServer* s_nginx;
    static std::string s_content;
    static bool s_started;
};

nettest::NginxServer* HttpClientNginxTest::s_nginx = nullptr;
std::string HttpClientNginxTest::s_content;
bool HttpClientNginxTest::s_started = false;

TEST_F(HttpClientNginxTest, WholeFileArrivesWithItsLengthAndBytes) {
    Download d;
    download(0, d);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(1, d.lengthEvents);
    EXPECT_EQ(kFileSize, d.length);
    EXPECT_EQ(kFileSize, d.received);
    EXPECT_EQ(nettest::Sha256::of(s_content.data(), s_content.size()), d.hash.hex());
}

TEST_F(HttpClientNginxTest, FileFromAnOffsetArrivesWithTheRestOnly) {
    const int offset = 12345679;
    Download d;
    download(offset, d);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(1, d.lengthEvents);
    // 52428800 - 12345679 leaves 40083121 bytes, which the announced length and the received count
    // must both equal.
    EXPECT_EQ(kFileSize - offset, d.length);
    EXPECT_EQ(kFileSize - offset, d.received);
    EXPECT_EQ(nettest::Sha256::of(s_content.data() + offset, s_content.size() - offset),
              d.hash.hex());
}

}  // namespace
