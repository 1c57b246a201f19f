// The low-level DES calls are deprecated in OpenSSL 3 but still need no
// provider; this is the only file that uses them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "net/DesEcb.h"

#include <openssl/des.h>

#include <cstring>

namespace net {

namespace {

void run(const unsigned char key[DesEcb::kBlockSize], const unsigned char* in, unsigned char* out,
         int len, int direction) {
    DES_cblock keyBlock;
    std::memcpy(keyBlock, key, sizeof keyBlock);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);
    for (int offset = 0; offset + DesEcb::kBlockSize <= len; offset += DesEcb::kBlockSize) {
        DES_cblock block;
        std::memcpy(block, in + offset, sizeof block);
        DES_ecb_encrypt(&block, reinterpret_cast<DES_cblock*>(out + offset), &schedule, direction);
    }
}

}  // namespace

namespace DesEcb {

void encrypt(const unsigned char key[kBlockSize], const unsigned char* in, unsigned char* out,
             int len) {
    run(key, in, out, len, DES_ENCRYPT);
}

void decrypt(const unsigned char key[kBlockSize], const unsigned char* in, unsigned char* out,
             int len) {
    run(key, in, out, len, DES_DECRYPT);
}

}  // namespace DesEcb

}  // namespace net
