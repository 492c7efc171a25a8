/*
 * Wraps OpenSSL's cipher, key derivation and random byte calls behind byte vectors and optionals.
 * Encryption and decryption run through one routine that a flag steers, and UUIDs are random bytes
 * with their marks set afterwards. No state is kept between calls; a cipher context lives for a
 * single run.
 */
#include "platform/desktop/PNCrypto.h"

#include "platform/runtime/PNFormat.h"

#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

// A worker may still be hashing or drawing random bytes when the host exits, so the library must outlive `exit`.
[[gnu::constructor]] static void keepCryptographyUntilTheEnd() {
    // The option has to be given before anything else initializes the library, hence a constructor
    // that runs at load time.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

namespace {

constexpr std::size_t blockSize = 16;

std::optional<PNData> runCipher(const PNData& input, const PNData& key, bool encrypts) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // EVP counts in `int`, so the bound leaves room for the input and one more block of padding.
    if (!context || key.size() != PNAES128KeySize || input.size() > INT_MAX - blockSize)
        return std::nullopt;

    const std::uint8_t zeros[blockSize] = {};
    PNData output(input.size() + blockSize);
    int length = 0;
    int finalLength = 0;
    if (!EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), zeros, encrypts) ||
        !EVP_CipherUpdate(context.get(), output.data(), &length, input.data(), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), output.data() + length, &finalLength))
        return std::nullopt;
    // 20 bytes encrypt to 32: the update writes 16 and the final step 16, so 4 of the 36 reserved
    // bytes are cut off.
    output.resize(length + finalLength);
    return output;
}

} // namespace

std::optional<PNData> PNEncryptAES128(const PNData& plaintext, const PNData& key) {
    return runCipher(plaintext, key, true);
}

std::optional<PNData> PNDecryptAES128(const PNData& ciphertext, const PNData& key) {
    return runCipher(ciphertext, key, false);
}

std::optional<PNData> PNDeriveKey(std::string_view password, const PNData& salt, int iterations, std::size_t length) {
    PNData key(length);
    if (!PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data()))
        return std::nullopt;
    return key;
}

std::optional<PNData> PNRandomData(std::size_t length) {
    PNData data(length);
    // Failure can be 0 or -1, so a plain truth test would take -1 for success.
    if (RAND_bytes(data.data(), static_cast<int>(length)) != 1)
        return std::nullopt;
    return data;
}

std::optional<PNData> PNRandomUUID() {
    std::optional<PNData> uuid = PNRandomData(PNUUIDSize);
    // Byte 6 keeps its low four bits and byte 8 its low six: 0xFF becomes 0x4F and 0xBF.
    if (uuid) {
        // The marks of a random UUID: its version and its variant.
        (*uuid)[6] = ((*uuid)[6] & 0x0F) | 0x40;
        (*uuid)[8] = ((*uuid)[8] & 0x3F) | 0x80;
    }
    return uuid;
}

std::string PNUUIDString(const PNData& uuid) {
    std::string text;
    for (std::size_t i = 0; i < uuid.size(); ++i)
        text += PNFormat(i == 4 || i == 6 || i == 8 || i == 10 ? "-%02X" : "%02X", int{uuid[i]});
    return text;
}
