#include "display/render.h"

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"

namespace velkaro {
namespace {

// A sporadic-E spot with two different locators, ready for the columns.
Spot EsSpot() {
    Spot spot;
    spot.FrequencyMHz = 50.313F;
    spot.Mode = "ES";
    spot.Locator1 = "JN58KH";
    spot.Locator2 = "IM78AB";
    spot.MidLocator = "JN03UL";
    spot.FarLocator = "IM86IQ";
    spot.Muf = 52.29;
    spot.Fot = 50.05;
    // Under the 1500 km limit, so azimuth and elevation are printed as well.
    spot.OwnMidDistance = 868.6;
    spot.Azimuth = 215.81;
    spot.Elevation = 3.24;
    return spot;
}

std::string Joined(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces)
        text += piece.Text;
    return text;
}

TEST(RenderSpot, WorkedExamplePrintsItsColumns) {
    SpotAnalyser analyser(TelnetColumns, "JO40AA");
    const std::string line = "DL1ABC:    50313.0  EA7ABC       JN58KH<ES>IM78AB tnx fb sig    1246Z";
    ASSERT_TRUE(analyser.AnalyseSpotLine(line));
    const std::vector<Piece> pieces = RenderSpotPieces(line, analyser.CurrentSpot(), "JO40AA");
    const std::vector<Piece> expected = {
        {line, NormalColour},          {"    MUF= 52MHz", NormalColour},  {"@JN03 ", NormalColour},
        {" FOT= 50MHz", NormalColour}, {" -> IM86 AZ=216", NormalColour}, {" EL=  3", NormalColour},
        {"\r\n", NormalColour},
    };
    EXPECT_EQ(pieces, expected);
}

TEST(RenderSpot, OnlyEsSpotsWithTwoDifferentLocatorsGetColumns) {
    const std::string line = "QX1AA 50313.0 QZ2BB comment";
    // Each spot misses one condition: the mode, a second locator, or a difference between the two.
    // The text and its line end are still written.
    Spot ms = EsSpot();
    ms.Mode = "MS";
    Spot single = EsSpot();
    single.Locator2 = "";
    Spot same = EsSpot();
    same.Locator2 = same.Locator1;
    for (const Spot& spot : {ms, single, same})
        EXPECT_EQ(RenderSpotPieces(line, spot, "KP20AA"),
                  (std::vector<Piece>{{line, NormalColour}, {"\r\n", NormalColour}}));
}

TEST(RenderSpot, ColumnColoursFollowElevationAndTheTwoMetreThreshold) {
    // Halves round upward: -0.5 becomes 0 and is not dimmed, -0.6 becomes -1 and is; 143.5 becomes
    // 144 and reaches 2 m. In the MUF and FOT columns reaching 2 m wins over dimming. Azimuth and
    // elevation are highlighted when the FOT reaches it, but stay dim below the horizon.
    const struct {
        const char* Name;
        double Muf, Fot, Elevation;
        Colour Muf_, Fot_, AzEl;
        const char* ElText;
    } cases[] = {
        {"ordinary", 52.29, 50.05, 3.24, NormalColour, NormalColour, NormalColour, " EL=  3"},
        {"elevation -0.5 rounds to 0", 52, 50, -0.5, NormalColour, NormalColour, NormalColour, " EL=  0"},
        {"below the horizon", 52, 50, -0.6, DimColour, DimColour, DimColour, " EL= -1"},
        {"MUF 143.5 reaches 2 m", 143.5, 50, 3, HighlightColour, NormalColour, NormalColour, " EL=  3"},
        {"FOT reaches 2 m", 300, 144, 3, HighlightColour, HighlightColour, HighlightColour, " EL=  3"},
        {"FOT reaches 2 m below the horizon", 300, 150, -2, HighlightColour, HighlightColour, DimColour,
         " EL= -2"},
        {"MUF reaches 2 m below the horizon", 200, 50, -2, HighlightColour, DimColour, DimColour, " EL= -2"},
    };
    for (const auto& c : cases) {
        Spot spot = EsSpot();
        spot.Muf = c.Muf;
        spot.Fot = c.Fot;
        spot.Elevation = c.Elevation;
        EXPECT_EQ(RenderMufColumn(spot).Colour, c.Muf_) << c.Name;
        // The reflection point's square shares the colour of the MUF column in front of it.
        EXPECT_EQ(RenderMidColumn(spot).Colour, c.Muf_) << c.Name;
        EXPECT_EQ(RenderFotColumn(spot).Colour, c.Fot_) << c.Name;
        const std::vector<Piece> azEl = RenderAzElColumns(spot);
        ASSERT_EQ(azEl.size(), 3U);
        EXPECT_EQ(azEl[0].Colour, c.AzEl) << c.Name;
        EXPECT_EQ(azEl[1].Colour, c.AzEl) << c.Name;
        EXPECT_EQ(azEl[1].Text, c.ElText) << c.Name;
        EXPECT_EQ(azEl[2], RenderLineEnd());
    }
}

TEST(RenderSpot, DoubtMarkerFlagsImplausibleMufs) {
    const struct {
        float FrequencyMHz;
        double Muf;
        bool Doubtful;
    } cases[] = {
        {50.9F, 200, true},   {51.0F, 200, false},   {50.1F, 199.4, false},
        {70.2F, 220, true},   {70.2F, 219.4, false}, {144.3F, 240, true},
        {144.3F, 239, false}, {28.0F, 250.4, false}, {28.0F, 250.6, true},
    };
    for (const auto& c : cases) {
        Spot spot = EsSpot();
        spot.FrequencyMHz = c.FrequencyMHz;
        spot.Muf = c.Muf;
        EXPECT_EQ(RenderMufColumn(spot).Text.substr(0, 4), c.Doubtful ? "Es? " : "    ")
            << c.FrequencyMHz << " MHz, MUF " << c.Muf;
    }
}

TEST(RenderSpot, NumbersAreRightAlignedInThreeCharacters) {
    Spot spot = EsSpot();
    // Three characters are a minimum width: a longer number keeps all its digits and widens the
    // column.
    spot.Muf = 1234.4;
    EXPECT_EQ(RenderMufColumn(spot).Text, "Es? MUF=1234MHz");
    spot.Muf = 7.5;
    EXPECT_EQ(RenderMufColumn(spot).Text, "    MUF=  8MHz");
    // An FOT that rounds to 0 is blanked, with as many blanks as a printed column has characters:
    // 5 + 3 + 3 = 11.
    spot.Fot = 0.4;
    EXPECT_EQ(RenderFotColumn(spot).Text, std::string(11, ' '));
    spot.Fot = 0.5;
    EXPECT_EQ(RenderFotColumn(spot).Text, " FOT=  1MHz");
    // Rounding can give 360, which is printed as such and not turned into 0.
    spot.Azimuth = 359.6;
    spot.Elevation = -12.5;
    EXPECT_EQ(RenderAzElColumns(spot)[0].Text, " -> IM86 AZ=360");
    EXPECT_EQ(RenderAzElColumns(spot)[1].Text, " EL=-12");
    // Negative zero must not show its sign.
    EXPECT_EQ(Width3(-0.0), "  0");
}

TEST(RenderSpot, AzimuthAndElevationOnlyForReflectionsNearerThan1500Km) {
    Spot spot = EsSpot();
    // The limit is exclusive: at exactly 1500 km nothing but the line end is left.
    spot.OwnMidDistance = 1500;
    EXPECT_EQ(RenderAzElColumns(spot), std::vector<Piece>{RenderLineEnd()});
    spot.OwnMidDistance = 1499.99;
    EXPECT_EQ(RenderAzElColumns(spot).size(), 3U);
}

TEST(RenderSpotText, HighlightsTheOwnSquareBeforeAnythingElse) {
    Spot spot = EsSpot();
    spot.Locator1 = "JO62AB";
    const std::string line = "SP1X  jo62ab es muf DL1ABC JO62";
    EXPECT_EQ(RenderSpotText(line, spot, "jo62qm"),
              (std::vector<Piece>{{"SP1X  ", NormalColour},
                                  {"jo62", HighlightColour},
                                  {"ab es muf DL1ABC JO62", NormalColour}}));
    // Matched through Locator2 as well; a square at the very start leaves an empty first piece.
    spot.Locator1 = "IM78AB";
    spot.Locator2 = "JO62??";
    EXPECT_EQ(RenderSpotText("JO62 es", spot, "JO62QM"),
              (std::vector<Piece>{{"", NormalColour}, {"JO62", HighlightColour}, {" es", NormalColour}}));
}

TEST(RenderSpotText, AnOwnSquareCutOffTheLineLeavesTheTextUnhighlighted) {
    Spot spot = EsSpot();
    // The spot has the own square but the text does not. The muf in the text still stays plain:
    // once the own-square rule applies, the muf rule is not tried.
    spot.Locator2 = "JO62AB";
    EXPECT_EQ(RenderSpotText("text without the square muf", spot, "JO62QM"),
              (std::vector<Piece>{{"text without the square muf", NormalColour}}));
}

TEST(RenderSpotText, HighlightsMufAsTyped) {
    const Spot spot = EsSpot();
    EXPECT_EQ(RenderSpotText("QX1AA  muf 50.2 es ", spot, "KP20AA"),
              (std::vector<Piece>{
                  {"QX1AA  ", NormalColour}, {"muf", HighlightColour}, {" 50.2 es ", NormalColour}}));
}

TEST(RenderSpotText, BracketsBareTagsWithoutMovingColumns) {
    const Spot spot = EsSpot();
    const struct {
        const char* Line;
        const char* Shown;
    } cases[] = {
        {"a es b", "a<ES>b"},   {"a Es b ES c", "a<ES>b<ES>c"},   {"a ms tr sat b", "a<MS>tr<SAT>b"},
        {"x eme y", "x<EME>y"}, {"a eS b Eme c", "a eS b Eme c"}, {" ES  ES ", "<ES><ES>"},
    };
    for (const auto& c : cases) {
        const std::vector<Piece> pieces = RenderSpotText(c.Line, spot, "KP20AA");
        ASSERT_EQ(pieces.size(), 1U);
        EXPECT_EQ(pieces[0], (Piece{c.Shown, NormalColour})) << c.Line;
        EXPECT_EQ(pieces[0].Text.size(), std::string(c.Line).size());
    }
}

// The rule as it reads: row by row, the first occurrence replaced for as long as there is one.
std::string BracketedStepByStep(std::string text) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {" ES ", "<ES>"},   {" es ", "<ES>"},   {" Es ", "<ES>"},  {" MS ", "<MS>"}, {" ms ", "<MS>"},
        {" Ms ", "<MS>"},   {" TR ", "<TR>"},   {" tr ", "<TR>"},  {" Tr ", "<TR>"}, {" EME ", "<EME>"},
        {" eme ", "<EME>"}, {" SAT ", "<SAT>"}, {" sat ", "<SAT>"}};
    for (const auto& [search, replacement] : rows)
        for (auto p = text.find(search); p != std::string::npos; p = text.find(search))
            text.replace(p, search.size(), replacement);
    return text;
}

TEST(RenderSpotText, BracketsTagsAsRowByRowReplacementWould) {
    // Tags that share their blanks, in every order, with other text between them.
    const char* const parts[] = {" ",  "  ", "ES",  "es",  "Es",  "eS",  "MS",  "ms", "Ms", "TR",
                                 "tr", "Tr", "EME", "eme", "Eme", "SAT", "sat", "x",  "<",  "S"};
    std::mt19937 random(3);
    const Spot spot = EsSpot();
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        for (int k = 0, n = 1 + static_cast<int>(random() % 12); k < n; ++k)
            line += parts[random() % std::size(parts)];
        const std::vector<Piece> pieces = RenderSpotText(line, spot, "KP20AA");
        ASSERT_EQ(pieces.size(), 1U) << line;
        ASSERT_EQ(pieces[0].Text, BracketedStepByStep(line)) << '"' << line << '"';
    }
}

TEST(RenderSpotPieces, AListKeptFromLineToLineHoldsEachLineAsIfAlone) {
    const Spot es = EsSpot();
    Spot own = EsSpot();
    own.Locator1 = "JO62AB";
    Spot ms = EsSpot();
    ms.Mode = "MS";
    Spot far = EsSpot();
    far.OwnMidDistance = 2000;
    const std::pair<std::string, const Spot*> lines[] = {
        {"a long line of text that needs room of its own " + std::string(40, 'x'), &es},
        {"jo62 short", &own},
        {"ms", &ms},
        {"muf 52 then a longer rest of the line " + std::string(30, 'y'), &far},
        {"", &ms},
        {"a es b", &es}};
    std::vector<Piece> kept;
    for (const auto& [line, spot] : lines) {
        RenderSpotPieces(line, *spot, "JO62QM", kept);
        EXPECT_EQ(kept, RenderSpotPieces(line, *spot, "JO62QM")) << line;
    }
}

TEST(RenderSpotPieces, LineBreaksInsideTheSpotTextShowAsBlanks) {
    // A chunk may carry more than one line, a page line its CR: the spot still ends its line once.
    const Spot spot = EsSpot();
    // Each break character becomes one blank: CR LF gives two, U+2028 gives one although UTF-8
    // stores it in three bytes. This happens before tags are looked for, so a CR in front of ES
    // can serve as its leading blank.
    const struct {
        const char* Line;
        const char* Shown;
    } cases[] = {
        {"QX1AA 50313.0 x\r\nDX de y", "QX1AA 50313.0 x  DX de y"},
        {"tail of a page line\r", "tail of a page line "},
        {"a\nb\rc\vd\fe", "a b c d e"},
        {"a\u0085b\u2028c\u2029d", "a b c d"},
        {"x\rES y", "x<ES>y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(RenderSpotPieces(c.Line, spot, "KP20AA")).substr(0, std::string(c.Shown).size() + 4),
                  std::string(c.Shown) + "    ")
            << c.Line;

    // The own square is found in the text as shown.
    Spot own = EsSpot();
    own.Locator1 = "JO62AB";
    EXPECT_EQ(RenderSpotText("a\u2028jo62ab", own, "JO62QM"),
              (std::vector<Piece>{{"a ", NormalColour}, {"jo62", HighlightColour}, {"ab", NormalColour}}));
}

} // namespace
} // namespace velkaro
