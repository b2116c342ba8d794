#include "cli/map_request.h"

#include <charconv>

namespace velkaro {

namespace {

constexpr int MinPictureSide = 64;
constexpr int MaxPictureSide = 6000;

} // namespace

std::optional<PictureSize> ParsePictureSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            value < MinPictureSide || value > MaxPictureSide)
            return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

} // namespace velkaro
