#include "display/render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/text.h"

namespace velkaro {

namespace {

constexpr std::string_view LineEnd = "\r\n";

struct TagSpelling {
    std::string_view Search;
    std::string_view Replacement;
};

// Bare tags between blanks get brackets; both have the same length, so no column moves.
constexpr std::array<TagSpelling, 13> TagSpellings = {{
    {" ES ", "<ES>"},
    {" es ", "<ES>"},
    {" Es ", "<ES>"},
    {" MS ", "<MS>"},
    {" ms ", "<MS>"},
    {" Ms ", "<MS>"},
    {" TR ", "<TR>"},
    {" tr ", "<TR>"},
    {" Tr ", "<TR>"},
    {" EME ", "<EME>"},
    {" eme ", "<EME>"},
    {" SAT ", "<SAT>"},
    {" sat ", "<SAT>"},
}};

// The letters that follow the first blank of a search text.
constexpr std::array<bool, 256> StartsATag = [] {
    std::array<bool, 256> letters{};
    for (const TagSpelling& tag : TagSpellings)
        letters[static_cast<unsigned char>(tag.Search[1])] = true;
    return letters;
}();

// Row by row, each search text's first occurrence is replaced for as long as there is one. A
// replacement holds no blank, so it never makes an occurrence; it only spoils those that share
// one of its blanks. So the rows can be applied to the occurrences of the text as given, in
// the table's order and from the left within a row, each one replaced if it is still there.
// That reads the line once instead of once per row and occurrence.
void BracketBareTags(std::string& text) {
    struct Occurrence {
        std::size_t Row;
        std::size_t Position;
    };
    std::vector<Occurrence> found;
    const std::string_view given = text;
    for (std::size_t i = given.find(' '); i != std::string_view::npos; i = given.find(' ', i + 1)) {
        // Of a run of blanks only the last can open a tag.
        while (i + 1 < given.size() && given[i + 1] == ' ')
            ++i;
        if (i + 3 >= given.size()) break;
        if (!StartsATag[static_cast<unsigned char>(given[i + 1])]) continue;
        for (std::size_t row = 0; row < TagSpellings.size(); ++row) {
            const std::string_view search = TagSpellings[row].Search;
            if (search[1] == given[i + 1] && given.substr(i).starts_with(search)) found.push_back({row, i});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.Row < b.Row; });
    for (const Occurrence& occurrence : found) {
        const TagSpelling& tag = TagSpellings[occurrence.Row];
        if (std::string_view(text).substr(occurrence.Position).starts_with(tag.Search))
            text.replace(occurrence.Position, tag.Search.size(), tag.Replacement);
    }
}

// Fills a list of pieces, using the pieces already there and the room of their texts again,
// so that a list kept from line to line hardly needs new memory. A text returned by Next is
// filled before the next piece is asked for, since that may move the pieces.
class PieceWriter {
public:
    explicit PieceWriter(std::vector<Piece>& pieces) : pieces_(pieces) {}

    // The text of a new piece in the colour, empty.
    std::string& Next(Colour colour) {
        if (count_ == pieces_.size()) pieces_.emplace_back();
        Piece& piece = pieces_[count_++];
        piece.Colour = colour;
        piece.Text.clear();
        return piece.Text;
    }
    Piece& operator[](std::size_t index) { return pieces_[index]; }
    std::size_t Count() const { return count_; }
    // Drops the pieces left over from a longer list.
    void Done() { pieces_.resize(count_); }

private:
    std::vector<Piece>& pieces_;
    std::size_t count_ = 0;
};

// Cuts the text of the last piece written at position: length characters from there become a
// highlighted piece, the rest another piece in its colour.
void HighlightIn(PieceWriter& out, std::size_t position, std::size_t length) {
    const std::size_t whole = out.Count() - 1;
    const Colour colour = out[whole].Colour;
    out.Next(HighlightColour);
    out.Next(colour);
    std::string& text = out[whole].Text;
    out[whole + 1].Text.assign(text, position, length);
    out[whole + 2].Text.assign(text, position + length);
    text.resize(position);
}

// The first position at which the upper-cased text holds the upper-case needle.
std::size_t FindUpperCased(std::string_view text, std::string_view needle) {
    const char first = needle[0];
    const char firstLower = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    for (std::size_t p = 0; p + needle.size() <= text.size(); ++p) {
        p = std::min(text.find(first, p), text.find(firstLower, p));
        if (p == std::string_view::npos || p + needle.size() > text.size()) break;
        std::size_t k = 1;
        while (k < needle.size() && AsciiUpperChar(text[p + k]) == needle[k])
            ++k;
        if (k == needle.size()) return p;
    }
    return std::string_view::npos;
}

// The byte length of a character that would end the line on screen (CR, LF, VT, FF, NEL,
// LINE SEPARATOR, PARAGRAPH SEPARATOR) at byte i of the UTF-8 text, or 0.
std::size_t LineBreakLength(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') return 1;
    if (text.substr(i, 2) == "\u0085") return 2;
    if (text.substr(i, 3) == "\u2028" || text.substr(i, 3) == "\u2029") return 3;
    return 0;
}

// A line from outside may hold line breaks of its own; each shows as a blank, so the spot
// stays one line and no column moves.
void AppendOnOneLine(std::string& line, std::string_view text) {
    line.reserve(line.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = LineBreakLength(text, i)) {
            line += ' ';
            i += length;
            continue;
        }
        // Up to the next control or first byte of NEL or a separator, the text goes over as it is.
        const std::size_t end = FindControlOr<'\xC2', '\xE2'>(text, i + 1);
        line.append(text, i, end - i);
        i = end;
    }
}

bool BelowHorizon(const Spot& spot) {
    return Nearest(spot.Elevation) < 0;
}

Colour ColumnColour(const Spot& spot, double value) {
    if (Nearest(value) >= HighlightThresholdMHz) return HighlightColour;
    return BelowHorizon(spot) ? DimColour : NormalColour;
}

// The frequency is cut to whole MHz, so 50.0 up to just under 51 shares the limit of 200; a MUF of
// 199.5 rounds to 200 and is doubtful there. Above 250 the frequency no longer matters.
bool DoubtfulMuf(const Spot& spot) {
    const double f = std::floor(spot.FrequencyMHz);
    const double m = Nearest(spot.Muf);
    return (f == 50 && m >= 200) || (f == 70 && m >= 220) || (f == 144 && m >= 240) || m > 250;
}

} // namespace

double Nearest(double x) {
    return std::floor(x + 0.5);
}

namespace {

// Width3 of the number, appended to text.
void AppendWidth3(std::string& text, double wholeNumber) {
    // Whole numbers that fit an integer are written directly; printf takes the others.
    if (std::fabs(wholeNumber) < 1e15 && static_cast<long long>(wholeNumber) == wholeNumber) {
        char digits[20];
        const char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(wholeNumber)).ptr;
        if (end - digits < 3) text.append(static_cast<std::size_t>(3 - (end - digits)), ' ');
        text.append(digits, static_cast<std::size_t>(end - digits));
        return;
    }
    char digits[400]; // room for the largest double written in full
    std::snprintf(digits, sizeof digits, "%3.0f", wholeNumber + 0.0); // + 0.0 turns -0 into 0
    text += digits;
}

} // namespace

std::string Width3(double wholeNumber) {
    std::string text;
    AppendWidth3(text, wholeNumber);
    return text;
}

namespace {

void WriteSpotText(PieceWriter& out, std::string_view spotLine, const Spot& spot,
                   std::string_view ownLocator) {
    std::string& line = out.Next(NormalColour);
    AppendOnOneLine(line, spotLine);
    const std::string ownSquare = AsciiUpper(ownLocator.substr(0, 4));
    const std::string_view locator1(spot.Locator1);
    const std::string_view locator2(spot.Locator2);
    if (ownSquare == locator2.substr(0, 4) || ownSquare == locator1.substr(0, 4)) {
        // The square may have been cut off with the end of the comment: then nothing is
        // highlighted, but the text is still shown.
        if (const auto p = FindUpperCased(line, ownSquare); p != std::string::npos)
            HighlightIn(out, p, ownSquare.size());
        return;
    }
    if (const auto p = FindUpperCased(line, "MUF"); p != std::string::npos) {
        HighlightIn(out, p, 3);
        return;
    }
    BracketBareTags(line);
}

void WriteMufColumn(PieceWriter& out, const Spot& spot) {
    std::string& text = out.Next(ColumnColour(spot, spot.Muf));
    text = DoubtfulMuf(spot) ? "Es? MUF=" : "    MUF=";
    AppendWidth3(text, Nearest(spot.Muf));
    text += "MHz";
}

void WriteMidColumn(PieceWriter& out, const Spot& spot) {
    std::string& text = out.Next(ColumnColour(spot, spot.Muf));
    text = '@';
    text.append(std::string_view(spot.MidLocator).substr(0, 4));
    text += ' ';
}

void WriteFotColumn(PieceWriter& out, const Spot& spot) {
    std::string& text = out.Next(ColumnColour(spot, spot.Fot));
    if (Nearest(spot.Fot) > 0) {
        text = " FOT=";
        AppendWidth3(text, Nearest(spot.Fot));
        text += "MHz";
    } else {
        text.assign(11, ' ');
    }
}

void WriteAzElColumns(PieceWriter& out, const Spot& spot) {
    if (spot.OwnMidDistance < MaxAzElDistanceKm) {
        Colour colour = BelowHorizon(spot) ? DimColour : NormalColour;
        if (Nearest(spot.Fot) >= HighlightThresholdMHz && !BelowHorizon(spot))
            colour = HighlightColour;
        std::string& azimuth = out.Next(colour);
        azimuth = " -> ";
        azimuth.append(std::string_view(spot.FarLocator).substr(0, 4));
        azimuth += " AZ=";
        AppendWidth3(azimuth, Nearest(spot.Azimuth));
        std::string& elevation = out.Next(colour);
        elevation = " EL=";
        AppendWidth3(elevation, Nearest(spot.Elevation));
    }
    out.Next(NormalColour) = LineEnd;
}

// A column on its own.
template <typename Write> Piece OneColumn(Write write, const Spot& spot) {
    std::vector<Piece> pieces;
    PieceWriter out(pieces);
    write(out, spot);
    return std::move(pieces.front());
}

} // namespace

std::vector<Piece> RenderSpotText(std::string_view spotLine, const Spot& spot, std::string_view ownLocator) {
    std::vector<Piece> pieces;
    PieceWriter out(pieces);
    WriteSpotText(out, spotLine, spot, ownLocator);
    out.Done();
    return pieces;
}

Piece RenderMufColumn(const Spot& spot) {
    return OneColumn(WriteMufColumn, spot);
}

Piece RenderMidColumn(const Spot& spot) {
    return OneColumn(WriteMidColumn, spot);
}

Piece RenderFotColumn(const Spot& spot) {
    return OneColumn(WriteFotColumn, spot);
}

std::vector<Piece> RenderAzElColumns(const Spot& spot) {
    std::vector<Piece> pieces;
    PieceWriter out(pieces);
    WriteAzElColumns(out, spot);
    out.Done();
    return pieces;
}

Piece RenderLineEnd() {
    return {std::string(LineEnd), NormalColour};
}

std::vector<Piece> RenderSpotPieces(std::string_view line, const Spot& spot, std::string_view ownLocator) {
    std::vector<Piece> pieces;
    RenderSpotPieces(line, spot, ownLocator, pieces);
    return pieces;
}

void RenderSpotPieces(std::string_view line, const Spot& spot, std::string_view ownLocator,
                      std::vector<Piece>& pieces) {
    PieceWriter out(pieces);
    WriteSpotText(out, line, spot, ownLocator);
    if (spot.Locator2.empty() || spot.Locator1 == spot.Locator2 || spot.Mode != "ES") {
        out.Next(NormalColour) = LineEnd;
    } else {
        WriteMufColumn(out, spot);
        WriteMidColumn(out, spot);
        WriteFotColumn(out, spot);
        WriteAzElColumns(out, spot);
    }
    out.Done();
}

} // namespace velkaro
