#include "map/pnt_reader.h"

#include <cstdint>
#include <cstdlib>

namespace velkaro {

namespace {

constexpr std::size_t RecordBytes = 6;
constexpr int ArcMinutesPerDegree = 60;

std::int16_t Int16At(std::string_view bytes, std::size_t offset) {
    const auto low = static_cast<std::uint8_t>(bytes[offset]);
    const auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

} // namespace

PntContents ReadPntPolylines(std::string_view bytes) {
    PntContents contents;
    GeoPolyline line;
    auto endLine = [&] {
        if (line.size() >= 2) contents.Polylines.push_back(std::move(line));
        line.clear();
    };
    const std::size_t records = bytes.size() / RecordBytes;
    for (std::size_t i = 0; i < records; ++i) {
        const int code = Int16At(bytes, i * RecordBytes);
        const int latitude = Int16At(bytes, i * RecordBytes + 2);
        const int longitude = Int16At(bytes, i * RecordBytes + 4);
        const bool starts = code >= 1000;
        const bool continues = code >= 1 && code <= 5;
        const bool onGlobe = std::abs(latitude) <= 90 * ArcMinutesPerDegree &&
                             std::abs(longitude) <= 180 * ArcMinutesPerDegree;
        if (starts || !continues || !onGlobe) endLine();
        if ((!starts && !continues) || !onGlobe) {
            ++contents.SkippedRecords;
            continue;
        }
        line.push_back({static_cast<double>(latitude) / ArcMinutesPerDegree,
                        static_cast<double>(longitude) / ArcMinutesPerDegree});
    }
    endLine();
    contents.Truncated = bytes.size() % RecordBytes != 0;
    return contents;
}

} // namespace velkaro
