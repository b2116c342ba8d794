#pragma once

#include <string_view>

namespace velkaro {

// No user may take the maker's call sign, except through the maker code of the build.
inline constexpr char MakerCallSign[] = "QX9ZZV";

// Four characters of the build that stand for the maker's call sign (compared upper-cased);
// an empty code matches nothing.
bool IsMakerCode(std::string_view upperCall, std::string_view makerCallCode);

// A call sign no station has: the prompt's preset answer, NOCALL, ZZV, or fewer than three
// characters (any letter case).
bool IsRefusedCall(std::string_view call, std::string_view preset);

// The call sign holds the maker's (upper case).
bool ClaimsMakerCall(std::string_view upperCall);

} // namespace velkaro
