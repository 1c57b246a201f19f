/*
 * Packs a numbered payload into a DES-enciphered envelope and unpacks it again. seal() lays out
 * the plain text in build, then writes the key and the cipher text to out. open() takes the key
 * from the start of the body and fills contents only after the stated length has been checked.
 */
#include "net/MsgEnvelope.h"

#include <openssl/rand.h>

#include <cstring>

#include "net/DesEcb.h"
#include "net/MemoryStream.h"

namespace net {

bool MsgEnvelope::drawKey(unsigned char key[kKeySize]) {
    return RAND_bytes(key, kKeySize) == 1;
}

int MsgEnvelope::sizeFor(int len) {
    // Rounds up to whole blocks: a 5-byte payload gives (16 + 5 + 7) / 8 = 3 blocks, so 24 bytes.
    int blocks = (kHeadSize + len + DesEcb::kBlockSize - 1) / DesEcb::kBlockSize;
    return blocks * DesEcb::kBlockSize;
}

int MsgEnvelope::seal(const unsigned char key[kKeySize], unsigned short number,
                      const unsigned char* payload, int len, unsigned char* build,
                      unsigned char* out) {
    if (len < 0 || len > kMaxPayload) {
        return -1;
    }
    MemoryStream stream(reinterpret_cast<char*>(build));
    stream.writeBuffer(key, kKeySize);
    stream.writeWord(number);
    stream.writeWord(static_cast<unsigned short>(len));
    stream.writeDword(0);
    stream.writeBuffer(payload, len);
    int size = sizeFor(len);
    // Zero padding, so that nothing of an earlier message leaves in this one.
    std::memset(build + stream.getSize(), 0, size - stream.getSize());
    std::memcpy(out, key, kKeySize);
    DesEcb::encrypt(key, build + kKeySize, out + kKeySize, size - kKeySize);
    return size;
}

bool MsgEnvelope::open(const unsigned char* body, int len, unsigned char* plain,
                       Contents* contents) {
    if (len < kHeadSize || len > kMaxSize) {
        return false;
    }
    // A trailing partial block is dropped: a 30-byte body has 22 bytes after the key, of which 16
    // are deciphered.
    int cipherLen = (len - kKeySize) / DesEcb::kBlockSize * DesEcb::kBlockSize;
    DesEcb::decrypt(body, body + kKeySize, plain, cipherLen);
    MemoryStream stream(reinterpret_cast<char*>(plain));
    unsigned short number = stream.readWord();
    unsigned short length = stream.readWord();
    stream.readDword();  // reserved
    // The 8 header bytes just read are part of cipherLen, so they are taken off first.
    if (length > cipherLen - stream.getSize()) {
        return false;
    }
    contents->number = number;
    contents->length = length;
    contents->payload = plain + stream.getSize();
    return true;
}

}  // namespace net
