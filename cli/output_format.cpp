#include "cli/output_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "display/palette.h"

namespace velkaro {

namespace {

std::string JoinedText(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces)
        text += piece.Text;
    return text;
}

// Text and ansi lines go to terminals: a control character from a spot (ESC above all) would
// be obeyed there, so each shows as U+FFFD instead; tabs stay. JSON keeps the text exact.
std::string ForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c0 = (byte < 0x20 && byte != '\t') || byte == 0x7F;
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
        if (c0 || c1) {
            shown += "\uFFFD";
            i += c1 ? 1 : 0;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string AnsiText(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces) {
        if (piece.Colour == NormalColour || piece.Text.empty()) {
            text += ForTerminal(piece.Text);
            continue;
        }
        char escape[32];
        std::snprintf(escape, sizeof escape, "\x1b[38;2;%d;%d;%dm", piece.Colour.Red, piece.Colour.Green,
                      piece.Colour.Blue);
        text += escape + ForTerminal(piece.Text) + "\x1b[0m";
    }
    return text;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
                json += escape;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

// Shortest text that reads back to the same value; JSON has no infinity, so null.
template <typename Float> std::string JsonNumber(Float value) {
    if (!std::isfinite(value))
        return "null";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

class JsonObject {
public:
    void Add(std::string_view key, const std::string& jsonValue) {
        text_ += text_.empty() ? "{" : ",";
        text_ += JsonString(key) + ":" + jsonValue;
    }
    std::string Close() const { return text_ + "}"; }

private:
    std::string text_;
};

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

std::string JsonLine(const AnalysedLine& line) {
    const Spot& spot = line.Spot;
    JsonObject object;
    object.Add("Spotter", JsonString(spot.Spotter));
    object.Add("FrequencyMHz", JsonNumber(spot.FrequencyMHz));
    object.Add("DXCall", JsonString(spot.DXCall));
    object.Add("Comment", JsonString(spot.Comment));
    object.Add("SpotTime", JsonString(spot.SpotTime));
    object.Add("TailField1", JsonString(spot.TailField1));
    object.Add("TailField2", JsonString(spot.TailField2));
    object.Add("Locator1", JsonString(spot.Locator1));
    object.Add("Locator2", JsonString(spot.Locator2));
    object.Add("Mode", JsonString(spot.Mode));
    if (line.TimeUtc)
        object.Add("TimeUtc", JsonString(IsoTime(*line.TimeUtc)));
    std::string tabs;
    for (int tab = 0; tab < TabCount; ++tab)
        if (line.Tabs[static_cast<std::size_t>(tab)])
            tabs += (tabs.empty() ? "" : ",") + std::to_string(tab);
    object.Add("Tabs", "[" + tabs + "]");
    object.Add("Text", JsonString(JoinedText(line.Pieces)));
    std::string pieces;
    for (const Piece& piece : line.Pieces) {
        JsonObject p;
        p.Add("Text", JsonString(piece.Text));
        p.Add("Colour", JsonString(ColourHex(piece.Colour)));
        pieces += (pieces.empty() ? "" : ",") + p.Close();
    }
    object.Add("Pieces", "[" + pieces + "]");
    if (line.EsPathComputed) {
        object.Add("MidLocator", JsonString(spot.MidLocator));
        object.Add("FarLocator", JsonString(spot.FarLocator));
        object.Add("Azimuth", JsonNumber(spot.Azimuth));
        object.Add("Elevation", JsonNumber(spot.Elevation));
        object.Add("OwnMidDistance", JsonNumber(spot.OwnMidDistance));
        object.Add("CriticalFrequency", JsonNumber(spot.CriticalFrequency));
        object.Add("Muf", JsonNumber(spot.Muf));
        object.Add("Fot", JsonNumber(spot.Fot));
    }
    return object.Close();
}

} // namespace

std::string FormatLine(const AnalysedLine& line, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text:
        return ForTerminal(JoinedText(line.Pieces)) + "\n";
    case OutputFormat::Ansi:
        return AnsiText(line.Pieces) + "\n";
    case OutputFormat::Json:
        return JsonLine(line) + "\n";
    }
    return {};
}

} // namespace velkaro
