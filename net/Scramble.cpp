/*
 * Scrambles bytes independently, with no state between them: key 3 turns 5 into 3 + (3 ^ 5) = 9,
 * and decrypt() returns 3 ^ (9 - 3) = 5.
 */
#include "net/Scramble.h"

namespace net {

void encrypt(unsigned char* buf, int len, unsigned char key) {
    for (int i = 0; i < len; ++i) {
        buf[i] = static_cast<unsigned char>(key + (key ^ buf[i]));
    }
}

void decrypt(unsigned char* buf, int len, unsigned char key) {
    for (int i = 0; i < len; ++i) {
        buf[i] = static_cast<unsigned char>(key ^ static_cast<unsigned char>(buf[i] - key));
    }
}

}  // namespace net
