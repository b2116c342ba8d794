// Spot lines from outside, in both column layouts, analysed, rendered and put on the tabs.
//
// Input: the lines, cut at a separator byte (LF, or CR so that LF can stand inside a line), and
// at the end a few bytes that choose the separator and the own locator.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/fields.h"
#include "analysis/geometry.h"
#include "analysis/locator.h"
#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "display/spot_lines.h"
#include "display/spot_log.h"
#include "display/tab_route.h"
#include "support/fuzz_check.h"
#include "support/spot_properties.h"
#include "tests/support/json_check.h"

namespace velkaro {
namespace {

using fuzz::Check;
using fuzz::EsFields;
using testsupport::IsWellFormedUtf8;

// Both ends are included. Once the data runs out the provider yields the lower bound, so a short
// input still gives a letter in range.
char Letter(FuzzedDataProvider& data, char first, char last) {
    return static_cast<char>(data.ConsumeIntegralInRange<int>(first, last));
}

// Mostly a valid locator of four or six characters, sometimes the square of a locator the
// lines name (so the own square is found in them), now and then an invalid one.
std::string PickOwnLocator(FuzzedDataProvider& data, std::string_view lines) {
    // Of the 16 kinds, 0 gives an invalid locator, 1 to 4 look for a square in the lines, and 5 to
    // 15 keep the random letters. Odd kinds are cut to four characters, so 1 and 3 end as a bare
    // square from the lines and 2 and 4 as six characters.
    const int kind = data.ConsumeIntegralInRange<int>(0, 15);
    // All six characters are drawn whatever the kind, since kind 0 takes its index from the first
    // one: 'A' is 65, and 65 % 7 = 2 picks "JN58K".
    std::string own = {Letter(data, 'A', 'R'), Letter(data, 'A', 'R'), Letter(data, '0', '9'),
                       Letter(data, '0', '9'), Letter(data, 'A', 'X'), Letter(data, 'A', 'X')};
    if (kind == 0) {
        const char* invalid[] = {"JS58KH", "jn58kh", "JN58K", "", "JN58KY", "JN5", "JN58KHX"};
        return invalid[static_cast<unsigned char>(own[0]) % std::size(invalid)];
    }
    if (kind <= 4) {
        // Upper case first, so that "jn58" in a comment is found as the square JN58.
        const std::string upper = AsciiUpper(lines);
        // Adding 4 to p instead of subtracting it from the size keeps texts shorter than four
        // bytes from wrapping the unsigned value. The first match wins, and only the square is
        // replaced; the two drawn letters after it stay.
        for (std::size_t p = 0; p + 4 <= upper.size(); ++p) {
            const std::string square = upper.substr(p, 4);
            if (!IsLocatorInvalid(square)) {
                own.replace(0, 4, square);
                break;
            }
        }
    }
    if (kind % 2 == 1) own.resize(4);
    return own;
}

// An empty line between two separators is kept, but none is added after a trailing one: "a\n\nb\n"
// gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find(separator);
        lines.emplace_back(text.substr(0, end));
        // Without this break the loop would not end: npos + 1 wraps to 0, and nothing would be
        // removed from the text.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string Joined(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces)
        text += piece.Text;
    return text;
}

// For comparing a rendered spot text with the text it came from: tag normalisation only
// brackets tags and changes their letter case, and line breaks may turn into blanks.
std::string Comparable(std::string_view text) {
    std::string comparable;
    for (std::size_t i = 0; i < text.size();) {
        // A break of two or three bytes becomes one blank, so the number of characters is kept
        // although the number of bytes is not. CR LF counts as two breaks and gives two blanks.
        if (const std::size_t length = fuzz::LineBreakLengthAt(text, i)) {
            comparable += ' ';
            i += length;
            continue;
        }
        const char c = text[i++];
        // Brackets become blanks and letters upper case on both sides of the comparison, so "<es>"
        // and " ES " compare equal. The bytes of characters outside ASCII pass through unchanged.
        comparable += c == '<' || c == '>' ? ' ' : AsciiUpper(std::string_view(&c, 1))[0];
    }
    return comparable;
}

bool IsMode(std::string_view mode) {
    for (const char* known : {"??", "ES", "MS", "TR", "EME", "SAT", "MUF"})
        if (mode == known) return true;
    return false;
}

// Looks at the first four characters only and accepts upper case only; callers check the total
// length themselves.
bool IsSquare(std::string_view s) {
    return s.size() >= 4 && s[0] >= 'A' && s[0] <= 'R' && s[1] >= 'A' && s[1] <= 'R' && s[2] >= '0' &&
           s[2] <= '9' && s[3] >= '0' && s[3] <= '9';
}

// A spot locator as found: six characters, the last two letters A to Z, or "??" for a square
// given alone until the Es path reads it as "LL".
void CheckLocatorShape(std::string_view locator, bool computed) {
    if (locator.empty()) return;
    // This check has to come first: it aborts on a wrong size, so the tail below is known to have
    // two characters to index.
    Check(locator.size() == 6 && IsSquare(locator), "a spot locator is a square and two more characters",
          locator);
    const std::string_view tail = locator.substr(4);
    const bool letters = tail[0] >= 'A' && tail[0] <= 'Z' && tail[1] >= 'A' && tail[1] <= 'Z';
    Check(letters || (!computed && tail == "??"),
          "a spot locator ends in two letters, or in ?? before the Es path", locator);
}

void CheckCutField(const std::string& field, std::string_view line, const char* name) {
    // An empty field passes, because find returns 0 for it; the next check tests for empty before
    // it reads front and back.
    Check(line.find(field) != std::string_view::npos, "a cut field is part of its line", name);
    Check(field.empty() || (field.front() != ' ' && field.back() != ' '),
          "a cut field has no blanks around it", name);
    Check(IsWellFormedUtf8(field), "a cut field is whole characters", name);
}

// One layout's pipeline: its own analyser (the current spot carries over between its lines)
// and tabs.
class Layout {
public:
    Layout(const ColumnTable& columns, const std::string& ownLocator, bool live)
        : analyser_(columns, ownLocator, [this](std::string_view) { ++invalidCalls_; }), own_(ownLocator),
          live_(live), ownValid_(!IsLocatorInvalid(ownLocator)) {}

    // Analyses the line as prepared for this layout; returns whether the Es path ran.
    bool Analyse(const std::string& line) {
        const EsFields before = EsFields::Of(analyser_.CurrentSpot());
        const int callsBefore = invalidCalls_;
        const bool computed = analyser_.AnalyseSpotLine(line);
        const Spot& spot = analyser_.CurrentSpot();

        CheckCutField(spot.Spotter, line, "Spotter");
        CheckCutField(spot.DXCall, line, "DXCall");
        CheckCutField(spot.Comment, line, "Comment");
        CheckCutField(spot.SpotTime, line, "SpotTime");
        CheckCutField(spot.TailField1, line, "TailField1");
        CheckCutField(spot.TailField2, line, "TailField2");
        Check(!std::isnan(spot.FrequencyMHz), "a frequency is a number", line);
        Check(IsMode(spot.Mode), "the mode is one of the known ones", spot.Mode);
        CheckLocatorShape(spot.Locator1, computed);
        CheckLocatorShape(spot.Locator2, computed);
        Check(spot.Locator2.empty() || !spot.Locator1.empty(), "a second locator only with a first", line);
        if (!spot.Locator1.empty())
            Check(AsciiUpper(spot.Comment).find(spot.Locator1.substr(0, 4)) != std::string::npos,
                  "the first locator stands in the comment", line);

        const bool twoLocators = !spot.Locator2.empty();
        Check(computed == (twoLocators && ownValid_),
              "the Es path runs exactly for two locators and a valid own one", line);
        Check(invalidCalls_ - callsBefore == (twoLocators && !ownValid_ ? 1 : 0),
              "an invalid own locator is reported once per two-locator spot", line);
        if (!computed)
            Check(EsFields::Of(spot) == before, "the Es fields keep the last Es path's values", line);
        if (computed) {
            Check(spot.MidLocator.size() == 6 && spot.FarLocator.size() == 6,
                  "the Es path names two locators", line);
            Check(!IsLocatorInvalid(spot.MidLocator), "the midpoint is a square of the grid",
                  spot.MidLocator);
            Check(!IsLocatorInvalid(spot.FarLocator), "the far point is a square of the grid",
                  spot.FarLocator);
            Check(std::isfinite(spot.Azimuth) && spot.Azimuth >= 0 && spot.Azimuth < 360,
                  "the azimuth lies from 0 up to below 360", line);
            Check(std::isfinite(spot.Elevation) && std::fabs(spot.Elevation) <= 90,
                  "the elevation is an angle", line);
            Check(std::isfinite(spot.OwnMidDistance) && spot.OwnMidDistance >= 0 &&
                      spot.OwnMidDistance <= 3.1416 * EarthRadiusKm,
                  "the distance to the midpoint is one on the earth", line);
        }

        // Only the Es fields carry over: after earlier lines, the same line analysed on a fresh
        // spot gives the same fields, and the same Es path when it runs.
        if (linesBefore_++ == 0) return computed;
        SpotAnalyser fresh(analyser_.ActiveColumns(), own_);
        Check(fresh.AnalyseSpotLine(line) == computed, "the Es path does not depend on earlier lines", line);
        const Spot& again = fresh.CurrentSpot();
        Check(again.Spotter == spot.Spotter && again.DXCall == spot.DXCall && again.Comment == spot.Comment &&
                  again.SpotTime == spot.SpotTime && again.TailField1 == spot.TailField1 &&
                  again.TailField2 == spot.TailField2 && again.Locator1 == spot.Locator1 &&
                  again.Locator2 == spot.Locator2 && again.Mode == spot.Mode &&
                  std::memcmp(&again.FrequencyMHz, &spot.FrequencyMHz, sizeof(float)) == 0,
              "the fields of a line do not depend on earlier lines", line);
        if (computed)
            Check(EsFields::Of(again) == EsFields::Of(spot), "the Es path depends only on its line", line);
        return computed;
    }

    // received: the line as it came; spotText: as analysed (a web line rebuilt).
    void Render(const std::string& received, const std::string& spotText) {
        const Spot& spot = analyser_.CurrentSpot();
        const TabSet route = TabRoute(spot);
        Check(route[0], "every spot goes to the All tab");

        const std::vector<Piece> pieces = RenderSpotPieces(spotText, spot, own_);

        Check(!pieces.empty() && pieces.back() == Piece{"\r\n", NormalColour},
              "the last piece is the line end");
        const std::string joined = Joined(pieces);
        Check(fuzz::LineBreakCount(joined) == 2, "a rendered spot ends its line once", joined);
        Check(IsWellFormedUtf8(joined), "a rendered spot is UTF-8", joined);
        int highlighted = 0;
        for (const Piece& piece : pieces) {
            Check(IsWellFormedUtf8(piece.Text), "every piece is whole characters", piece.Text);
            Check(piece.Colour == NormalColour || piece.Colour == HighlightColour ||
                      piece.Colour == DimColour,
                  "pieces use the palette's colours", piece.Text);
        }

        // The text part: the spot text as given, or with its tags normalised.
        const std::string body = joined.substr(0, joined.size() - 2);
        const std::size_t textLength = CutField(body, {1, static_cast<int>(CharCount(spotText))}).size();
        const std::string head = body.substr(0, textLength);
        Check(CharCount(head) == CharCount(spotText) && Comparable(head) == Comparable(spotText),
              "a rendered spot starts with its spot text", head + " | " + spotText);
        std::size_t offset = 0;
        for (const Piece& piece : pieces) {
            if (offset < textLength && piece.Colour == HighlightColour) ++highlighted;
            offset += piece.Text.size();
        }
        Check(highlighted <= 1, "at most one highlighted piece in the spot text", body);
        if (highlighted == 1 && fuzz::LineBreakCount(spotText) == 0)
            Check(head == spotText, "a highlighted spot text is written unchanged", head);

        const bool columns = !spot.Locator2.empty() && spot.Locator1 != spot.Locator2 && spot.Mode == "ES";
        const std::string tail = body.substr(textLength);
        Check(columns == !tail.empty(), "only Es spots with two different locators get columns", tail);
        if (columns)
            Check(tail.starts_with("    MUF=") || tail.starts_with("Es? MUF="),
                  "the columns start with the MUF", tail);

        // A held line shows again, from what it holds, exactly what was rendered.
        LogLine line;
        line.Kind = live_ ? LineKind::LiveSpot : LineKind::WebSpot;
        line.SetTexts(received, spot, own_.substr(0, 4));
        line.Tabs = route;
        Check(ShownPieces(line) == std::vector<Piece>(pieces.begin(), pieces.end() - 1),
              "a held line shows the pieces it was rendered in", joined);

        // It goes to the routed tabs and nowhere else: a live line on top, a web line below the
        // ones of its page before it.
        std::size_t before[TabCount];
        for (int tab = 0; tab < TabCount; ++tab)
            before[tab] = log_.LineCount(tab);
        if (live_)
            log_.AddNewest(line);
        else
            page_.push_back(line);
        if (!live_) return;
        for (int tab = 0; tab < TabCount; ++tab) {
            const bool routed = route[static_cast<std::size_t>(tab)];
            Check(log_.LineCount(tab) == before[tab] + (routed ? 1 : 0),
                  "a line goes to its routed tabs alone");
            if (routed)
                Check(ShownText(log_.Line(tab, 0)) == body, "a live line stands on top of its tabs", body);
        }
    }

    // The web page drawn at once, in page order.
    void ShowPage() {
        log_.Replace(page_);
        std::size_t rows[TabCount] = {};
        for (const LogLine& line : page_)
            for (int tab = 0; tab < TabCount; ++tab)
                if (line.Tabs[static_cast<std::size_t>(tab)])
                    Check(ShownText(log_.Line(tab, rows[tab]++)) == ShownText(line),
                          "a page stands in its tabs in page order");
        for (int tab = 0; tab < TabCount; ++tab)
            Check(log_.LineCount(tab) == rows[tab], "a page's tabs hold its lines alone");
    }

    const Spot& CurrentSpot() const { return analyser_.CurrentSpot(); }

private:
    int invalidCalls_ = 0;
    SpotAnalyser analyser_;
    SpotLog log_;
    std::vector<LogLine> page_;
    std::string own_;
    bool live_;
    bool ownValid_;
    int linesBefore_ = 0;
};

void TelnetLine(Layout& layout, const std::string& text) {
    // As the chunk processing does for a replayed line: bell pairs out, then the spot test.
    const std::string chunk = RemoveBellPairs(text);
    Check(chunk.find("\a\a") == std::string::npos, "no bell pair is left", chunk);
    std::string bellsOut = text, chunkBellsOut = chunk;
    std::erase(bellsOut, '\a');
    std::erase(chunkBellsOut, '\a');
    Check(bellsOut == chunkBellsOut, "removing bell pairs removes nothing else", chunk);
    if (!IsTelnetSpotLine(chunk)) return;
    Check(chunk.starts_with(SpotPrefix), "a spot line starts with the prefix", chunk);

    const std::string line = PrepareLiveLine(chunk);
    std::string_view withoutEnd = chunk;
    if (withoutEnd.ends_with("\r\n")) withoutEnd.remove_suffix(2);
    Check(line == CharMid(withoutEnd, SpotPrefix.size() + 1, LiveLineLength - SpotPrefix.size()),
          "a live line is the 69 characters after the prefix", line);
    layout.Analyse(line);
    layout.Render(chunk, line);
}

// The web line decoding as its rule reads, one first occurrence after another; the library
// does the same in one pass.
std::string DecodeWebLineStepByStep(std::string_view line) {
    const std::size_t limit = static_cast<std::size_t>(ColumnOf(WebColumns, Field::SpotTime).Start);
    line = TrimSpaces(line);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The second trim takes the blanks that stood before a closing CR, which the first could not
    // reach.
    std::string text(TrimSpaces(line));
    // The order matters: "&amp;lt;" ends as "&lt;", since the pass for "&lt;" is already over,
    // while "&amp;quot;" becomes "&quot;" and then a plain quotation mark.
    const std::pair<std::string_view, std::string_view> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"\u00B0", ""}};
    // Each search starts again from the front, so "&amp;amp;" shrinks to "&". A pass ends at the
    // first occurrence that starts beyond the limit, counted in characters from 1.
    for (const auto& [encoded, decoded] : entities)
        for (auto p = text.find(encoded); p != std::string::npos && CharCount(text.substr(0, p)) + 1 <= limit;
             p = text.find(encoded))
            text.replace(p, encoded.size(), decoded);
    if (text.find("<>") != std::string::npos && CharCount(text) >= limit - 7) {
        // The insert position is a byte offset taken from whole characters, so the six blanks
        // cannot split a character of several bytes.
        const std::size_t head = CharLeft(text, limit - 7).size();
        text.insert(head, 6, ' ');
    }
    return text;
}

void WebLine(Layout& layout, const std::string& text) {
    const std::string decoded = DecodeWebLine(TrimSpaces(text));
    Check(decoded == DecodeWebLineStepByStep(text), "web decoding replaces first occurrences one by one",
          decoded);
    Check(IsWellFormedUtf8(decoded), "a decoded web line is UTF-8", decoded);
    layout.Analyse(decoded);
    const std::string shown = RebuildWebLine(decoded, layout.CurrentSpot(), WebColumns);
    const std::string_view kept = CharLeft(decoded, ColumnOf(WebColumns, Field::SpotTime).Start - 3);
    Check(shown.starts_with(kept), "a rebuilt web line keeps the text before the time", shown);
    layout.Render(text, shown);
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    // The lines come from the front of the input, the choices from its last bytes.
    constexpr std::size_t ChoiceBytes = 8;
    const std::size_t textSize = size > ChoiceBytes ? size - ChoiceBytes : 0;
    const std::string rawText(reinterpret_cast<const char*>(bytes), textSize);
    FuzzedDataProvider data(bytes + textSize, size - textSize);
    const char separator = data.ConsumeBool() ? '\r' : '\n';
    const std::string ownLocator = PickOwnLocator(data, rawText);

    Layout telnet(TelnetColumns, ownLocator, true);
    Layout web(WebColumns, ownLocator, false);
    for (const std::string& raw : SplitAt(rawText, separator)) {
        const std::string text = DecodeBytes(raw);
        fuzz::Check(testsupport::IsWellFormedUtf8(text), "decoded bytes are UTF-8", text);
        fuzz::Check(DecodeBytes(text) == text, "decoding decoded text changes nothing", text);
        TelnetLine(telnet, text);
        WebLine(web, text);
    }
    web.ShowPage();
    return 0;
}
