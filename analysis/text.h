#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers for spot lines. Lines are UTF-8; the cluster formats count columns in
// characters, so everything positional here counts characters (code points), not bytes.
namespace velkaro {

std::size_t CharCount(std::string_view text);

// The part of text that starts at the 1-based character position start and is at most
// length characters long; empty when start lies beyond the end.
std::string_view CharMid(std::string_view text, std::size_t start, std::size_t length);
std::string_view CharLeft(std::string_view text, std::size_t length);
std::string_view CharRest(std::string_view text, std::size_t start);

// 1-based character position of the character that begins at byteOffset.
std::size_t CharPosition(std::string_view text, std::size_t byteOffset);

std::string_view TrimSpaces(std::string_view text);
// Spaces and tabs.
std::string_view TrimBlanks(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Bytes from outside (sockets, files, web pages) as text: UTF-8 where the bytes are
// valid UTF-8, otherwise Windows-1252, the code page clusters and their users write in.
std::string DecodeBytes(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

} // namespace velkaro
