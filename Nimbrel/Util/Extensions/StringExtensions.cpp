/*
 * Computes text digests and converts between date-times and text. Both digest functions go through
 * one libcrypto helper that returns raw bytes, which they then encode as hex or Base64; a failed
 * digest is logged there and comes out as an empty text. The date functions delegate to
 * DateTimePattern and use the "en-US" culture, which a caller of the parser can replace.
 */
#include "Nimbrel/Util/Extensions/StringExtensions.h"

#include <array>
#include <cstdint>

#include <openssl/evp.h>

#include "engine/core/Debug.h"

namespace Velmora::Util {

namespace {

// The digest's bytes; empty (with an error) if libcrypto fails.
std::string Digest(const EVP_MD* md, std::string_view text, const char* function) {
    // Sized for the largest digest libcrypto produces; `size` receives the length actually
    // written.
    std::array<unsigned char, EVP_MAX_MD_SIZE> bytes{};
    unsigned int size = 0;
    if (md == nullptr || EVP_Digest(text.data(), text.size(), bytes.data(), &size, md, nullptr) != 1) {
        engine::Debug::LogError(std::string("[StringExtensions.") + function + "] the digest could not be computed");
        return {};
    }
    // The length is passed explicitly because raw digest bytes may contain zeros.
    return std::string(reinterpret_cast<const char*>(bytes.data()), size);
}

}  // namespace

std::string StringExtensions::Md5Sum(std::string_view strToEncrypt) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The bytes are read as unsigned so that the shift gives an index from 0 to 15; a signed byte
    // of 128 or above would index outside kHex. The byte 0xAF becomes "af". After a failed digest
    // the loop has nothing to visit.
    for (unsigned char b : Digest(EVP_md5(), strToEncrypt, "Md5Sum")) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return hex;
}

std::string StringExtensions::ToSha256(std::string_view strOrg) {
    const std::string digest = Digest(EVP_sha256(), strOrg, "ToSha256");
    if (digest.empty()) return {};
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating zero, hence the extra 1. The 32 bytes of SHA-256 make 11 groups, so `length` is
    // 44, without the zero.
    std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> base64{};
    const int length = EVP_EncodeBlock(base64.data(), reinterpret_cast<const unsigned char*>(digest.data()),
                                       static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(base64.data()), static_cast<std::size_t>(length));
}

DateTime StringExtensions::ToDateTime(std::string_view s, std::string_view format, const DateTimeFormatInfo* provider,
                                      DateTimeStyles style) {
    DateTime value;
    // A caller cannot tell a failed parse from a text that really denotes the smallest date-time,
    // since both return the same value.
    if (!DateTimePattern::TryParseExact(s, format, provider ? *provider : DateTimeFormatInfo::EnUS(), style, value))
        return DateTime::MinValue();
    return value;
}

std::string StringExtensions::DateTimeToString(const DateTime& t) {
    std::string text;
    DateTimePattern::TryFormat(t, DefaultFormatForDateTime, DateTimeFormatInfo::EnUS(), text);
    return text;
}

}  // namespace Velmora::Util
