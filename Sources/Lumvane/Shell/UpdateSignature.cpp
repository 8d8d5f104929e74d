/*
 * Maps the whole archive read-only and has libsodium verify its detached signature, so the file is
 * not copied into memory of its own and the descriptor's position does not matter.
 */
#include "Lumvane/Shell/UpdateSignature.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <sodium.h>

namespace lumvane {

bool UpdateSignature::verifies(int fd, std::uint64_t length, std::string_view signature, std::string_view publicKey) {
    // Sizes come first, as libsodium reads fixed amounts through raw pointers, and mmap refuses a
    // length of zero.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES || length == 0)
        return false;
    if (sodium_init() < 0) return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) != length)
        return false;
    void* bytes = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED) return false;
    const bool valid =
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                    static_cast<const unsigned char*>(bytes), length,
                                    reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
    ::munmap(bytes, length);
    return valid;
}

} // namespace lumvane
