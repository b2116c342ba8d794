#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// How a fuzz target reports a broken property: a message on stderr, then abort(), which
// libFuzzer takes as a crash and saves the input for.
namespace velkaro::fuzz {

// The text with every byte outside printable ASCII written as \xNN, so a report shows
// exactly what went in.
inline std::string Visible(std::string_view text) {
    std::string visible;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            visible += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            visible += escape;
        }
    }
    return visible;
}

[[noreturn]] inline void Fail(std::string_view property, std::string_view detail = {}) {
    std::fprintf(stderr, "\n*** property violated: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    if (!detail.empty()) std::fprintf(stderr, "*** %s\n", Visible(detail).c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, std::string_view property, std::string_view detail = {}) {
    if (!holds) Fail(property, detail);
}

} // namespace velkaro::fuzz
