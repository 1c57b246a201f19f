#pragma once

namespace net {

/// Single-key DES in ECB fashion, each 8-byte block on its own; the key's parity
/// bits are ignored. Only whole blocks are processed: a tail of fewer than 8
/// bytes is left out of `out`.
namespace DesEcb {

constexpr int kBlockSize = 8;

/// Enciphers the whole blocks of `in[0, len)` under `key` into `out` (caller's room, may be
/// `in` itself).
void encrypt(const unsigned char key[kBlockSize], const unsigned char* in, unsigned char* out,
             int len);
/// Deciphers the whole blocks of `in[0, len)` under `key` into `out` (caller's room, may be
/// `in` itself).
void decrypt(const unsigned char key[kBlockSize], const unsigned char* in, unsigned char* out,
             int len);

}  // namespace DesEcb

}  // namespace net
