#include "sources/line_assembler.h"

#include <utility>

namespace velkaro {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where to cut a line that is too long, counted from start.
std::size_t CutPoint(const std::string& text, std::size_t start) {
    std::size_t cut = start + LineAssembler::MaxLineBytes;
    // A character starting at byte 65535 moves the cut back to 65535. If no character start is
    // found, the full length is used, so the caller's loop still advances.
    while (cut > start && IsContinuationByte(text[cut]))
        --cut;
    return cut > start ? cut : start + LineAssembler::MaxLineBytes;
}

} // namespace

void LineAssembler::Append(std::string_view bytes,
                           const std::function<void(std::string_view line)>& takeLine) {
    std::size_t start = 0;
    std::size_t searchFrom = partial_.size(); // the partial line holds no line end
    partial_.append(bytes);
    for (;;) {
        const std::size_t lineFeed = partial_.find('\n', searchFrom);
        const std::size_t end = lineFeed == std::string::npos ? partial_.size() : lineFeed + 1;
        while (end - start > MaxLineBytes) {
            const std::size_t cut = CutPoint(partial_, start);
            takeLine(std::string_view(partial_).substr(start, cut - start));
            start = cut;
        }
        if (lineFeed == std::string::npos) break;
        takeLine(std::string_view(partial_).substr(start, end - start));
        start = searchFrom = end;
    }
    partial_.erase(0, start);
}

std::string LineAssembler::TakePartial() {
    return std::exchange(partial_, {});
}

} // namespace velkaro
