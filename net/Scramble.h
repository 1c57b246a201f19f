#pragma once

namespace net {

/// Scrambles len bytes of buf in place: each byte b becomes (key + (key ^ b)) mod 256.
void encrypt(unsigned char* buf, int len, unsigned char key);

/// Undoes encrypt with the same key, in place: each byte b becomes key ^ ((b - key) mod 256).
void decrypt(unsigned char* buf, int len, unsigned char key);

}  // namespace net
