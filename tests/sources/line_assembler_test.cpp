#include "sources/line_assembler.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using Lines = std::vector<std::string>;

Lines Append(LineAssembler& assembler, std::string_view bytes) {
    Lines lines;
    assembler.Append(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(LineAssembler, HandsOutCompleteLinesAndKeepsTheRest) {
    const struct {
        std::vector<std::string> Chunks;
        Lines Complete;
        std::string Partial;
    } cases[] = {
        {{"a\r\nb\r\n"}, {"a\r\n", "b\r\n"}, ""},
        {{"a\r", "\nb"}, {"a\r\n"}, "b"},
        {{"DX de ", "X:  50", "110.0\r\nlog", "in: "}, {"DX de X:  50110.0\r\n"}, "login: "},
        {{"\n\n"}, {"\n", "\n"}, ""},
        {{"only a part"}, {}, "only a part"},
        {{"a\rb\r\n"}, {"a\rb\r\n"}, ""}, // a CR alone ends no line
        {{"", "x", ""}, {}, "x"},
    };
    for (const auto& c : cases) {
        LineAssembler assembler;
        Lines lines;
        for (const std::string& chunk : c.Chunks)
            for (std::string& line : Append(assembler, chunk))
                lines.push_back(std::move(line));
        EXPECT_EQ(lines, c.Complete) << c.Chunks.front();
        EXPECT_EQ(assembler.Partial(), c.Partial) << c.Chunks.front();
    }
}

TEST(LineAssembler, CutsALineWithoutAnEndAt64KiB) {
    LineAssembler assembler;
    const std::size_t max = LineAssembler::MaxLineBytes;
    EXPECT_TRUE(Append(assembler, std::string(max, 'x')).empty());
    const Lines lines = Append(assembler, std::string(10, 'y'));
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], std::string(max, 'x'));
    EXPECT_EQ(assembler.Partial(), std::string(10, 'y'));
    EXPECT_EQ(assembler.TakePartial(), std::string(10, 'y'));
    EXPECT_EQ(assembler.Partial(), "");

    // Never inside a UTF-8 character; a long complete line comes out in pieces too.
    const std::string accented = std::string(max - 1, 'a') + "\xC3\xA9" + "tail\r\n";
    const Lines pieces = Append(assembler, accented);
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0], std::string(max - 1, 'a'));
    EXPECT_EQ(pieces[1], "\xC3\xA9tail\r\n");

    const Lines many = Append(assembler, std::string(3 * max + 5, 'z'));
    EXPECT_EQ(many.size(), 3U);
    EXPECT_EQ(assembler.Partial().size(), 5U);
}

} // namespace
} // namespace velkaro
