#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace velkaro {

// A fixed-column line: each text placed at its 1-based start column (ASCII texts).
inline std::string Columns(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string line;
    for (const auto& [start, text] : texts) {
        line.resize(static_cast<std::size_t>(start - 1), ' ');
        line += text;
    }
    return line;
}

} // namespace velkaro
