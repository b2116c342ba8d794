#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Text helpers for spot lines. Lines are UTF-8; the cluster formats count columns in
// characters, so everything positional here counts characters (code points), not bytes.
namespace velkaro {

std::size_t CharCount(std::string_view text);
bool IsAscii(std::string_view text);

namespace detail {
// Eight bytes read as one word. That some byte is below n (n up to 0x80) shows as a borrow into
// the top bit of a byte whose own top bit was clear when n is taken from every byte; that some
// byte equals c is that some byte of the word with c cleared out is below 1.
inline constexpr std::uint64_t EveryByte = 0x0101010101010101;
inline constexpr std::uint64_t TopBits = 0x8080808080808080;
constexpr bool HasByteBelow(std::uint64_t word, unsigned char n) {
    return ((word - EveryByte * n) & ~word & TopBits) != 0;
}
constexpr bool HasByte(std::uint64_t word, char c) {
    return HasByteBelow(word ^ (EveryByte * static_cast<unsigned char>(c)), 1);
}
// Some byte is above n (n below 0x7F): adding 0x7F - n to it sets its top bit.
constexpr bool HasByteAbove(std::uint64_t word, unsigned char n) {
    return (((word + EveryByte * (0x7F - n)) | word) & TopBits) != 0;
}
} // namespace detail

// The position of the first byte from `from` on that is a control character (below 0x20) or
// one of Others, or the text's size. Plain text passes eight bytes at a time.
template <char... Others> std::size_t FindControlOr(std::string_view text, std::size_t from) {
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (detail::HasByteBelow(word, 0x20) || (detail::HasByte(word, Others) || ...)) break;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || ((text[i] == Others) || ...)) return i;
    return text.size();
}

// True when every byte is printable ASCII (0x20 to 0x7E) and none is one of Others.
template <char... Others> bool IsPrintableAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (detail::HasByteBelow(word, 0x20) || detail::HasByteAbove(word, 0x7E) ||
            (detail::HasByte(word, Others) || ...))
            return false;
    }
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte > 0x7E || ((text[i] == Others) || ...)) return false;
    }
    return true;
}

// The part of text that starts at the 1-based character position start and is at most
// length characters long; empty when start lies beyond the end.
std::string_view CharMid(std::string_view text, std::size_t start, std::size_t length);
std::string_view CharLeft(std::string_view text, std::size_t length);
std::string_view CharRest(std::string_view text, std::size_t start);

// 1-based character position of the character that begins at byteOffset.
std::size_t CharPosition(std::string_view text, std::size_t byteOffset);

std::string_view TrimSpaces(std::string_view text);
void TrimSpacesInPlace(std::string& text);
// Spaces and tabs.
std::string_view TrimBlanks(std::string_view text);
inline char AsciiUpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string AsciiUpper(std::string_view text);

// Bytes from outside (sockets, files, web pages) as text: UTF-8 where the bytes are
// valid UTF-8, otherwise Windows-1252, the code page clusters and their users write in.
std::string DecodeBytes(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

} // namespace velkaro
