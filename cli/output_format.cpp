#include "cli/output_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "analysis/text.h"
#include "cli/shortest_number.h"
#include "display/palette.h"

// Bytes that need no care go over in runs.
namespace velkaro {

namespace {

// Text and ansi lines go to terminals: a control character from a spot (ESC above all) would
// be obeyed there, so each shows as U+FFFD instead; tabs stay. JSON keeps the text exact.
void AppendForTerminal(OutputBlock& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Controls, DEL, and the lead byte 0xC2 of the C1 controls U+0080 to U+009F.
        const std::size_t end = FindControlOr<'\x7F', '\xC2'>(text, i);
        out.Append(text.substr(i, end - i));
        if (end == text.size()) return;
        const auto next = end + 1 < text.size() ? static_cast<unsigned char>(text[end + 1]) : 0;
        if (text[end] == '\t') {
            out.Append('\t');
            i = end + 1;
        } else if (text[end] != '\xC2') {
            out.Append("\uFFFD");
            i = end + 1;
        } else if (next >= 0x80 && next <= 0x9F) {
            out.Append("\uFFFD");
            i = end + 2;
        } else {
            out.Append(text[end]);
            i = end + 1;
        }
    }
}

void AppendText(OutputBlock& out, const AnalysedLine& line) {
    for (const Piece& piece : line.Pieces)
        if (line.Plain)
            out.Append(piece.Text);
        else
            AppendForTerminal(out, piece.Text);
}

void AppendNumber(OutputBlock& out, int value) {
    char* room = out.Room(12);
    out.WrittenUpTo(std::to_chars(room, room + 12, value).ptr);
}

void AppendAnsiText(OutputBlock& out, std::span<const Piece> pieces) {
    for (const Piece& piece : pieces) {
        if (piece.Colour == NormalColour || piece.Text.empty()) {
            AppendForTerminal(out, piece.Text);
            continue;
        }
        out.Append("\x1b[38;2;");
        AppendNumber(out, piece.Colour.Red);
        out.Append(';');
        AppendNumber(out, piece.Colour.Green);
        out.Append(';');
        AppendNumber(out, piece.Colour.Blue);
        out.Append('m');
        AppendForTerminal(out, piece.Text);
        out.Append("\x1b[0m");
    }
}

// The text inside a JSON string's quotes.
void AppendJsonEscaped(OutputBlock& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = FindControlOr<'"', '\\', '\x7F'>(text, i);
        out.Append(text.substr(i, end - i));
        if (end == text.size()) return;
        switch (const char c = text[end]) {
        case '"':
            out.Append("\\\"");
            break;
        case '\\':
            out.Append("\\\\");
            break;
        case '\n':
            out.Append("\\n");
            break;
        case '\r':
            out.Append("\\r");
            break;
        case '\t':
            out.Append("\\t");
            break;
        default:
            constexpr std::string_view Hex = "0123456789ABCDEF";
            out.Append("\\u00");
            out.Append(Hex[static_cast<unsigned char>(c) >> 4]);
            out.Append(Hex[static_cast<unsigned char>(c) & 0xF]);
        }
        i = end + 1;
    }
}

// Shortest text that reads back to the same value; JSON has no infinity, so null.
template <typename Float> void AppendJsonNumber(OutputBlock& out, Float value) {
    if (!std::isfinite(value)) {
        out.Append("null");
        return;
    }
    out.WrittenUpTo(WriteShortest(out.Room(32), value));
}

// The end of a piece's object: its colour as "#RRGGBB".
void AppendColourMember(OutputBlock& out, Colour colour) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    char text[] = "\",\"Colour\":\"#RRGGBB\"}";
    char* digits = text + 13; // after the "#"
    for (const std::uint8_t channel : {colour.Red, colour.Green, colour.Blue}) {
        *digits++ = Hex[channel >> 4];
        *digits++ = Hex[channel & 0xF];
    }
    out.Append(std::string_view(text, sizeof text - 1));
}

// "2024-06-15T12:46:07Z"
std::string IsoTime(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// The object is written as it reads, its punctuation and keys in one piece between the values.
void AppendJsonLine(OutputBlock& out, const AnalysedLine& line) {
    const Spot& spot = line.Spot;
    const auto string = [&](std::string_view text) {
        if (line.Plain)
            out.Append(text);
        else
            AppendJsonEscaped(out, text);
    };
    out.Append("{\"Spotter\":\"");
    string(spot.Spotter);
    out.Append("\",\"FrequencyMHz\":");
    AppendJsonNumber(out, spot.FrequencyMHz);
    out.Append(",\"DXCall\":\"");
    string(spot.DXCall);
    out.Append("\",\"Comment\":\"");
    string(spot.Comment);
    out.Append("\",\"SpotTime\":\"");
    string(spot.SpotTime);
    out.Append("\",\"TailField1\":\"");
    string(spot.TailField1);
    out.Append("\",\"TailField2\":\"");
    string(spot.TailField2);
    out.Append("\",\"Locator1\":\"");
    string(spot.Locator1);
    out.Append("\",\"Locator2\":\"");
    string(spot.Locator2);
    out.Append("\",\"Mode\":\"");
    string(spot.Mode);
    if (line.TimeUtc) {
        out.Append("\",\"TimeUtc\":\"");
        out.Append(IsoTime(*line.TimeUtc));
    }
    out.Append("\",\"Tabs\":[");
    bool firstTab = true;
    for (int tab = 0; tab < TabCount; ++tab) {
        if (!line.Tabs[static_cast<std::size_t>(tab)]) continue;
        if (!firstTab) out.Append(',');
        firstTab = false;
        AppendNumber(out, tab);
    }
    out.Append("],\"Text\":\"");
    for (const Piece& piece : line.Pieces)
        string(piece.Text);
    out.Append("\",\"Pieces\":[");
    for (const Piece& piece : line.Pieces) {
        out.Append(&piece == &line.Pieces.front() ? "{\"Text\":\"" : ",{\"Text\":\"");
        string(piece.Text);
        AppendColourMember(out, piece.Colour);
    }
    out.Append(']');
    if (line.EsPathComputed) {
        out.Append(",\"MidLocator\":\"");
        string(spot.MidLocator);
        out.Append("\",\"FarLocator\":\"");
        string(spot.FarLocator);
        out.Append("\",\"Azimuth\":");
        AppendJsonNumber(out, spot.Azimuth);
        out.Append(",\"Elevation\":");
        AppendJsonNumber(out, spot.Elevation);
        out.Append(",\"OwnMidDistance\":");
        AppendJsonNumber(out, spot.OwnMidDistance);
        out.Append(",\"CriticalFrequency\":");
        AppendJsonNumber(out, spot.CriticalFrequency);
        out.Append(",\"Muf\":");
        AppendJsonNumber(out, spot.Muf);
        out.Append(",\"Fot\":");
        AppendJsonNumber(out, spot.Fot);
    }
    out.Append('}');
}

} // namespace

bool IsPlainLine(std::string_view line) {
    return IsPrintableAscii<'"', '\\'>(line);
}

void AppendLine(OutputBlock& out, const AnalysedLine& line, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text:
        AppendText(out, line);
        break;
    case OutputFormat::Ansi:
        AppendAnsiText(out, line.Pieces);
        break;
    case OutputFormat::Json:
        AppendJsonLine(out, line);
        break;
    }
    out.Append('\n');
}

} // namespace velkaro
