/*
 * Runs AES, PBKDF2, digests and random bytes through OpenSSL and turns its error results into
 * exceptions. Both AES functions share RunCipher, and the three digests share Digest. OpenSSL
 * objects are held in unique_ptr, so they are freed when a later step throws. No state is kept
 * between calls.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/base/Exception.h"

namespace Platform::Crypto {

namespace {

// One deleter serves all three OpenSSL types; the pointer's type picks the overload.
struct KdfDeleter {
    void operator()(EVP_KDF* p) const noexcept { EVP_KDF_free(p); }
    void operator()(EVP_KDF_CTX* p) const noexcept { EVP_KDF_CTX_free(p); }
    void operator()(EVP_CIPHER_CTX* p) const noexcept { EVP_CIPHER_CTX_free(p); }
};

[[noreturn]] void Fail(const char* what) {
    throw InvalidOperationException(std::string("Crypto: ") + what + " failed");
}

void RequireSize(std::span<const std::uint8_t> bytes, std::size_t size, const char* name) {
    if (bytes.size() != size) {
        throw ArgumentException(std::string(name) + " must be " + std::to_string(size) + " bytes long");
    }
}

// OpenSSL takes lengths as int. The limit leaves room for one more block, so that written + last
// in RunCipher cannot overflow.
int IntLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kAesBlockSize) {
        throw ArgumentException("Crypto: data too long");
    }
    return static_cast<int>(size);
}

Bytes RunCipher(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> in,
                bool encrypt) {
    // OpenSSL receives bare pointers and reads 32 key bytes and 16 vector bytes whatever the spans
    // hold, so the sizes are checked first.
    RequireSize(key, kAes256KeySize, "The AES key");
    RequireSize(iv, kAesBlockSize, "The initialisation vector");
    std::unique_ptr<EVP_CIPHER_CTX, KdfDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) Fail("cipher context");
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        Fail("cipher set-up");
    }
    // Padding adds 1 to 16 bytes: 20 bytes of data become 32, and 16 also become 32. One extra
    // block is therefore enough.
    Bytes out(in.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), IntLength(in.size())) != 1) Fail("cipher");
    int last = 0;
    // The final call writes the padded last block when encrypting. When decrypting it checks and
    // strips the padding, so a failure there is blamed on the input and not on the library.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        if (encrypt) Fail("cipher");
        // The blocks decrypted so far are already in the buffer, so they are wiped before it is
        // freed.
        Cleanse(out);
        throw FormatException("The ciphertext is not whole blocks or its padding is invalid.");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* md, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, N> out{};
    unsigned int size = 0;
    // The size check catches an N that does not match the digest `md`.
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1 || size != N) Fail("digest");
    return out;
}

}  // namespace

Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, unsigned iterations,
                     std::size_t length) {
    if (iterations == 0) throw ArgumentException("PBKDF2 needs at least one iteration");
    std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
    if (!kdf) Fail("PBKDF2 lookup");
    std::unique_ptr<EVP_KDF_CTX, KdfDeleter> ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx) Fail("PBKDF2 context");
    // A writable array, since the parameter constructor takes a non-const char pointer; the length
    // 0 passed with it makes OpenSSL measure the string.
    char digest[] = "SHA1";
    // Plain PKCS #5, without the lower bounds of SP 800-132: the salt and iteration count are fixed by the peer
    // that reads the result, not chosen here.
    int pkcs5 = 1;
    // The parameters hold pointers, not copies, so the iteration count, digest name, flag and both
    // spans must stay alive until EVP_KDF_derive returns.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<std::uint8_t*>(password.data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end(),
    };
    Bytes out(length);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) Fail("PBKDF2");
    return out;
}

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> data) {
    return RunCipher(key, iv, data, true);
}

Bytes Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext) {
    return RunCipher(key, iv, ciphertext, false);
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) { return Digest<16>(EVP_md5(), data); }

std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data) { return Digest<20>(EVP_sha1(), data); }

std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data) { return Digest<32>(EVP_sha256(), data); }

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ArgumentException("Crypto: too many bytes");
    // A count of zero gives an empty result without asking the generator.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) Fail("random generator");
    return out;
}

// Unlike a plain memset before a free, OPENSSL_cleanse is not optimised away.
void Cleanse(std::span<std::uint8_t> secret) noexcept { OPENSSL_cleanse(secret.data(), secret.size()); }

}  // namespace Platform::Crypto
