#include "analysis/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace velkaro {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset at which the character with 0-based index chars begins (or the end).
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t chars) {
    std::size_t offset = 0;
    // With chars = 1 and the bytes C3 A9 61, the lead byte lowers chars to 0, A9 is skipped, and
    // offset 2 is returned.
    while (offset < text.size()) {
        if (!IsContinuationByte(text[offset])) {
            if (chars == 0)
                return offset;
            --chars;
        }
        ++offset;
    }
    return text.size();
}

// Writes at most three bytes, enough for code points up to U+FFFF; DecodeBytes passes nothing
// larger. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Windows-1252 bytes 0x80 to 0x9F; the five undefined ones map to the C1 controls, as Windows does.
constexpr std::array<std::uint16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: any with its top bit set is not ASCII.
    constexpr std::uint64_t TopBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & TopBits) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

std::string_view CharMid(std::string_view text, std::size_t start, std::size_t length) {
    if (start == 0)
        start = 1;
    // Where the text is ASCII up to the end of the range, as nearly every spot line is,
    // characters are bytes.
    if (start - 1 >= text.size()) return {};
    const std::size_t reach = start - 1 + std::min(length, text.size() - (start - 1));
    if (IsAscii(text.substr(0, reach))) return text.substr(start - 1, length);
    const std::size_t begin = ByteOffsetOfChar(text, start - 1);
    const std::size_t end = begin + ByteOffsetOfChar(text.substr(begin), length);
    return text.substr(begin, end - begin);
}

std::string_view CharLeft(std::string_view text, std::size_t length) { return CharMid(text, 1, length); }

std::string_view CharRest(std::string_view text, std::size_t start) {
    if (start == 0)
        start = 1;
    return text.substr(ByteOffsetOfChar(text, start - 1));
}

// substr throws std::out_of_range when byteOffset is greater than the text size.
std::size_t CharPosition(std::string_view text, std::size_t byteOffset) {
    return CharCount(text.substr(0, byteOffset)) + 1;
}

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void TrimSpacesInPlace(std::string& text) {
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, text.find_first_not_of(' '));
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpperChar(c);
    return upper;
}

bool IsValidUtf8(std::string_view bytes) {
    if (IsAscii(bytes)) return true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!IsContinuationByte(bytes[i + k]))
                return false;
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string DecodeBytes(std::string_view bytes) {
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // From 0xA0 up, Windows-1252 and Unicode agree, so the byte is its own code point: E9
        // becomes C3 A9.
        if (byte >= 0x80 && byte < 0xA0)
            AppendUtf8(text, Cp1252High[byte - 0x80]);
        else
            AppendUtf8(text, byte);
    }
    return text;
}

} // namespace velkaro
