#pragma once

#include <openssl/evp.h>

#include <cstddef>
#include <string>

namespace nettest {

/// SHA-256 over bytes that arrive in pieces, through libcrypto.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    /// Adds len bytes.
    void update(const void* data, size_t len);
    /// Returns the digest of everything added, in lower-case hexadecimal; ends the hash.
    std::string hex();
    /// Returns the digest of len bytes at once.
    static std::string of(const void* data, size_t len);

private:
    EVP_MD_CTX* m_context;
};

}  // namespace nettest
