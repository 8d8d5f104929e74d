#pragma once

#include <cstdint>
#include <string_view>

namespace lumvane {

// The Ed25519 check of an update archive: the exact bytes of the downloaded file against the
// signature of its feed item and the public key of the information list.
struct UpdateSignature {
    // True only when the descriptor holds exactly length bytes signed by the key.
    static bool verifies(int fd, std::uint64_t length, std::string_view signature, std::string_view publicKey);
};

} // namespace lumvane
