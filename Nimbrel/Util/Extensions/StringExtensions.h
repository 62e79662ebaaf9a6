#pragma once

#include <string>
#include <string_view>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/DateTimeFormatInfo.h"
#include "Nimbrel/Util/DateTimePattern.h"

namespace Velmora::Util {

// Digests of a text and date-time texts in one fixed format.
class StringExtensions {
public:
    static constexpr std::string_view DefaultFormatForDateTime = "yyyy/MM/dd HH:mm:ss";

    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
    // SHA-256 of the text's UTF-8 bytes in standard Base64 (44 characters).
    static std::string ToSha256(std::string_view strOrg);

    // The text read exactly against `format` (see DateTimePattern) in the
    // given culture ("en-US" when none); the smallest date-time when it does not match.
    static DateTime ToDateTime(std::string_view s, std::string_view format, const DateTimeFormatInfo* provider = nullptr,
                               DateTimeStyles style = DateTimeStyles::None);
    // "yyyy/MM/dd HH:mm:ss" in "en-US".
    static std::string DateTimeToString(const DateTime& t);
};

}  // namespace Velmora::Util
