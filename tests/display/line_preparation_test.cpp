#include "display/line_preparation.h"

#include <gtest/gtest.h>

#include "analysis/spot_analyser.h"

namespace velkaro {
namespace {

const std::string Spot50 = "DX de DL1ABC:    50110.0  EA7ABC       JN58KH<ES>IM76AB tnx fb sig    1246Z";

TEST(PrepareLiveLine, DropsLineEndCutsTo75AndRemovesThePrefix) {
    EXPECT_EQ(PrepareLiveLine(Spot50 + "\r\n"), Spot50.substr(6));
    const std::string ninety = Spot50 + " JN58" + std::string(90 - Spot50.size() - 5, 'x');
    ASSERT_EQ(ninety.size(), 90U);
    EXPECT_EQ(PrepareLiveLine(ninety), ninety.substr(6, 69));
    EXPECT_EQ(PrepareLiveLine("EA7ABC:  50110.0  X\r\n"), "EA7ABC:  50110.0  X"); // no prefix: unchanged
    EXPECT_EQ(PrepareLiveLine("dx de x\n"), "dx de x\n");                          // only CR LF goes
}

TEST(IsTelnetSpotLine, NeedsThePrefixAndAFrequencyAboveZero) {
    const struct {
        std::string Line;
        bool Spot;
    } cases[] = {
        {Spot50, true},
        {Spot50 + "\a\a\r\n", true},
        {"DX de DL1ABC:        0.0  EA7ABC       JN58KH", false},
        {"DX de DL1ABC:             EA7ABC       JN58KH", false},
        {"DX de DL1ABC:    -50.0  EA7ABC       JN58KH", false},
        {"DX de DL1ABC:    50", true},
        {"DX de ", false},
        {" DX de DL1ABC:    50110.0  EA7ABC", false},
        {"WWV de W0MU <18>:   SFI=150, A=4, K=1", false},
        {"TE1ST de Q1TST-2 18-Dec-2026 1243Z dxspider >", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTelnetSpotLine(c.Line), c.Spot) << c.Line;
    EXPECT_FLOAT_EQ(TelnetLineFrequencyMHz(Spot50), 50.11F);
}

TEST(RemoveBellPairs, RemovesPairsAndLeavesASingleBell) {
    EXPECT_EQ(RemoveBellPairs("a\a\ab\r\n"), "ab\r\n");
    EXPECT_EQ(RemoveBellPairs("a\ab"), "a\ab");
    EXPECT_EQ(RemoveBellPairs("a\a\a\ab"), "a\ab");
    EXPECT_EQ(RemoveBellPairs("a\a\a\a\ab"), "ab");
    EXPECT_EQ(RemoveBellPairs("\a\a\ax"), "\ax");
    EXPECT_EQ(RemoveBellPairs("\a\a\a"), "\a");
    EXPECT_EQ(RemoveBellPairs("\a\a"), "");
    EXPECT_EQ(RemoveBellPairs("\ax\a\ay\a\a\a"), "\axy\a"); // runs apart from each other never join
    // A big chunk, as a node sends it after the socket was left unread for a while.
    std::string spots, cleaned;
    for (int i = 0; i < 2000; ++i) {
        spots += "DX de QX1AA: 50313.0 QZ2BB tnx\a\a\r\n";
        cleaned += "DX de QX1AA: 50313.0 QZ2BB tnx\r\n";
    }
    EXPECT_EQ(RemoveBellPairs(spots + std::string(2001, '\a')), cleaned + "\a");
}

TEST(DecodeWebLine, DecodesEntitiesBeforeTheTimeColumn) {
    const struct {
        std::string Line;
        std::string Decoded;
    } cases[] = {
        {"  a &lt;ES&gt; b &amp; &quot;c&quot;  ", "a <ES> b & \"c\""},
        {"&amp;lt;", "&lt;"},       // "&lt;" is decoded before "&amp;"
        {"  a b  \r", "a b"},      // the CR of a CR LF page
        {"\r", ""},
        {"JN58KH 25°C", "JN58KH 25C"},
        {std::string(72, 'x') + "&lt;", std::string(72, 'x') + "&lt;"},
        {std::string(71, 'x') + "&lt;", std::string(71, 'x') + "<"},
        // Decoding an earlier entity pulls a later one into the columns.
        {"&lt;" + std::string(70, 'x') + "&lt;", "<" + std::string(70, 'x') + "<"},
        {"ä" + std::string(70, 'x') + "&gt;", "ä" + std::string(70, 'x') + ">"}, // counted in characters
        // Each decoded entity can complete the next one, or pull later ones into the columns.
        {"&amp;amp;amp;lt;", "&lt;"},
        {std::string(70, 'x') + "°°°&lt;", std::string(70, 'x') + "&lt;"}, // "&lt;" had its turn first
        {std::string(70, 'x') + "&amp;&amp;&amp;;", std::string(70, 'x') + "&&&amp;;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeWebLine(c.Line), c.Decoded) << c.Line;
}

TEST(DecodeWebLine, ALongRunOfEntitiesIsDecodedWhole) {
    // A page line of a hundred thousand degree signs, or of one entity spelt out again and
    // again, all of which move up into the columns as the ones before them go.
    std::string degrees, amps = "&";
    for (int i = 0; i < 100000; ++i) {
        degrees += "°";
        amps += "amp;";
    }
    EXPECT_EQ(DecodeWebLine("&lt;" + degrees + "12"), "<12");
    EXPECT_EQ(DecodeWebLine(amps + "x"), "&x");
}

TEST(DecodeWebLine, AnEmptyTagRestoresTheSixColumnsItLost) {
    // As decoded: two "<>" tags in the comment, the time right behind character 65.
    std::string decoded = "QX1AA       50313.0    QZ2BB        JN58KH <> IL18AB <>";
    decoded.resize(65, ' ');
    decoded += "1234";
    std::string raw = decoded;
    for (auto p = raw.find("<>"); p != std::string::npos; p = raw.find("<>"))
        raw.replace(p, 2, "&lt;&gt;");

    EXPECT_EQ(DecodeWebLine(raw), decoded.substr(0, 65) + std::string(6, ' ') + "1234");
    EXPECT_EQ(DecodeWebLine(raw).substr(71, 4), "1234"); // back in the time columns
    // Lines too short to have the columns gain nothing.
    EXPECT_EQ(DecodeWebLine("JN58KH &lt;&gt; IL18AB"), "JN58KH <> IL18AB");
}

TEST(RebuildWebLine, KeepsSixtyNineCharactersThenTimeAndTailFields) {
    SpotAnalyser analyser(WebColumns, "JO40AA");
    const std::string line = std::string(36, 'a') + std::string(35, 'c') + "1234 ab cdefg";
    ASSERT_EQ(line.size(), 84U);
    analyser.AnalyseSpotLine(line);
    EXPECT_EQ(RebuildWebLine(line, analyser.CurrentSpot(), WebColumns),
              line.substr(0, 69) + "  1234 ab cdefg");
    analyser.AnalyseSpotLine("");
    EXPECT_EQ(RebuildWebLine("", analyser.CurrentSpot(), WebColumns), "    ");
}

} // namespace
} // namespace velkaro
