#pragma once
#include <array>
#include <string_view>

namespace engine {

// SHA-256 digest of the bytes, first byte first.
std::array<unsigned char, 32> Sha256(std::string_view bytes);

}  // namespace engine
