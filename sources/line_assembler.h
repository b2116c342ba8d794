#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velkaro {

// Responsible for turning a byte stream into lines. TCP delivers bytes in chunks that say
// nothing about where lines end: bytes go in as they arrive, complete lines come out in
// order, each with its line end (LF, with the CR before it), and the rest waits for its end.
class LineAssembler {
public:
    // No line is longer: a longer one is handed out in pieces of at most this many bytes,
    // cut before a UTF-8 character rather than inside it.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    // Appends the bytes and hands each line they complete to takeLine, in order. A line is
    // only valid during its call, and takeLine must not append.
    void Append(std::string_view bytes, const std::function<void(std::string_view line)>& takeLine);
    // The bytes after the last complete line.
    const std::string& Partial() const { return partial_; }
    // Hands out the partial line, for a stream that has ended, and starts afresh.
    std::string TakePartial();

private:
    std::string partial_;
};

} // namespace velkaro
