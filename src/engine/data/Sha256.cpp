#include "engine/data/Sha256.h"

#include <openssl/evp.h>

namespace engine {

std::array<unsigned char, 32> Sha256(std::string_view bytes) {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    // With the built-in digest this only fails when memory runs out; the digest then stays zero
    // and any comparison against a stored hash fails safe.
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

}  // namespace engine
