#include "sources/spot_line_realignment.h"

#include <array>
#include <optional>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/node_text.h"

namespace velkaro {

namespace {

// Byte offset, from the start of the line, just past a node column.
constexpr std::size_t EndOf(ColumnRange range) {
    return SpotPrefix.size() + static_cast<std::size_t>(range.Start + range.Length - 1);
}

// Where the node cuts its fields short: after the spotter, the DX call and the comment. The
// frequency and the time are plain ASCII.
constexpr std::array<std::size_t, 3> FieldEnds = {EndOf(NodeColumns::Spotter), EndOf(NodeColumns::DXCall),
                                                  EndOf(NodeColumns::Comment)};
constexpr std::size_t TimeOffset = SpotPrefix.size() + NodeColumns::Time.Start - 1;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes without a UTF-8 character that was cut off at their end.
std::string_view WithoutCutCharacter(std::string_view bytes) {
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (IsContinuationByte(static_cast<char>(byte))) continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte offset of the time ("2119Z" after a blank) last in the line at or past its place in
// an 80-column line; nothing when there is none.
std::optional<std::size_t> TimeAtEnd(std::string_view body) {
    std::optional<std::size_t> found;
    for (std::size_t at = TimeOffset; at + 5 <= body.size(); ++at) {
        const bool time = body[at - 1] == ' ' && IsDigit(body[at]) && IsDigit(body[at + 1]) &&
                          IsDigit(body[at + 2]) && IsDigit(body[at + 3]) && body[at + 4] == 'Z' &&
                          (at + 5 == body.size() || body[at + 5] == ' ' || body[at + 5] == '\a');
        if (time) found = at;
    }
    return found;
}

} // namespace

std::string RealignSpotLine(std::string_view bytes) {
    std::size_t keep = bytes.size();
    while (keep > 0 && (bytes[keep - 1] == '\r' || bytes[keep - 1] == '\n'))
        --keep;
    const std::string_view body = bytes.substr(0, keep);
    const std::string_view lineEnd = bytes.substr(keep);
    if (!body.starts_with(SpotPrefix)) return DecodeBytes(bytes);

    // The time moved back to its column, when the node let the comment push it out.
    std::string moved;
    std::string_view line = body;
    if (const auto time = TimeAtEnd(body); time && *time > TimeOffset) {
        moved =
            std::string(body.substr(0, EndOf(NodeColumns::Comment))) + " " + std::string(body.substr(*time));
        line = moved;
    }
    // Nearly every line is ASCII: no field is cut inside a character or is short of columns.
    if (IsAscii(line)) {
        if (moved.empty()) return std::string(bytes);
        moved += lineEnd;
        return moved;
    }

    std::array<std::string_view, FieldEnds.size() + 1> fields;
    std::size_t fieldCount = 0;
    std::size_t start = 0;
    for (const std::size_t end : FieldEnds) {
        if (end >= line.size()) break;
        fields[fieldCount++] = line.substr(start, end - start);
        start = end;
    }
    fields[fieldCount++] = line.substr(start);

    std::string text;
    text.reserve(line.size() + lineEnd.size());
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string_view whole = WithoutCutCharacter(fields[i]);
        if (!IsValidUtf8(whole))
            return DecodeBytes(line) + std::string(lineEnd); // Windows-1252: a byte is a character
        text += whole;
        if (i + 1 < fieldCount) text.append(fields[i].size() - CharCount(whole), ' ');
    }
    text += lineEnd;
    return text;
}

} // namespace velkaro
