/*
 * Wraps a libcrypto digest context that the constructor starts, update feeds and hex finishes, so
 * no bytes may be added after hex.
 */
#include "tests/net/support/Sha256.h"

#include <cstdio>

namespace nettest {

Sha256::Sha256() : m_context(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr);
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(m_context);
}

void Sha256::update(const void* data, size_t len) {
    EVP_DigestUpdate(m_context, data, len);
}

std::string Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context, digest, &size);
    std::string text;
    // Room for two digits and snprintf's closing zero; the digest's 32 bytes become 64 characters.
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string Sha256::of(const void* data, size_t len) {
    Sha256 hash;
    hash.update(data, len);
    return hash.hex();
}

}  // namespace nettest
