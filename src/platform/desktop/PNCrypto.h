#pragma once

#include "platform/runtime/PNValue.h"

// Ciphers, key derivation and random bytes. Each gives nothing when it fails. Any thread.

inline constexpr std::size_t PNAES128KeySize = 16;

/// AES-128 in CBC mode, with PKCS#7 padding and an initialization vector of zeros.
std::optional<PNData> PNEncryptAES128(const PNData& plaintext, const PNData& key);
std::optional<PNData> PNDecryptAES128(const PNData& ciphertext, const PNData& key);

/// PBKDF2 with HMAC-SHA1.
std::optional<PNData> PNDeriveKey(std::string_view password, const PNData& salt, int iterations, std::size_t length);

/// Fit for keys.
std::optional<PNData> PNRandomData(std::size_t length);

inline constexpr std::size_t PNUUIDSize = 16;

std::optional<PNData> PNRandomUUID();
/// Upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
std::string PNUUIDString(const PNData& uuid);
