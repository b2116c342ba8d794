#include "sources/numbered_log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

std::vector<std::string> Held(const NumberedLog& log) {
    return {log.Entries().begin(), log.Entries().end()};
}

TEST(NumberedLog, StartsWithElevenEmptyEntriesAndGrowsToItsCount) {
    NumberedLog log(ChunkLogLimit, ChunkLogByteLimit);
    EXPECT_EQ(Held(log), std::vector<std::string>(11));
    EXPECT_EQ(log.Count(), 0);
    log.Append("a");
    EXPECT_EQ(Held(log), (std::vector<std::string>{"", "a"})); // resized to entries 0..1
    log.Append("b");
    log.Append("c");
    EXPECT_EQ(Held(log), (std::vector<std::string>{"", "a", "b", "c"}));
    EXPECT_EQ(log.Count(), 3);
    EXPECT_EQ(log.FirstIndex(), 0);
}

TEST(NumberedLog, CuttingBackKeepsTheCountSoTheNextEntriesAreLeftEmpty) {
    NumberedLog log(ChunkLogLimit, ChunkLogByteLimit);
    for (int i = 1; i <= 14; ++i)
        log.Append("chunk " + std::to_string(i));
    log.CutBack();
    ASSERT_EQ(log.Entries().size(), 11U);
    EXPECT_EQ(log.Entries()[10], "chunk 10"); // the first entries keep their texts
    EXPECT_EQ(log.Count(), 14);
    log.Append("after");
    ASSERT_EQ(log.Entries().size(), 16U);
    EXPECT_EQ(log.Entries()[11], "");
    EXPECT_EQ(log.Entries()[14], "");
    EXPECT_EQ(log.Entries()[15], "after");
}

TEST(NumberedLog, PastItsLimitKeepsTheNewestEntriesAndCountsOn) {
    NumberedLog log(ChunkLogLimit, ChunkLogByteLimit);
    const int chunks = 40000; // more than a 16-bit count holds
    for (int i = 1; i <= chunks; ++i)
        log.Append(std::to_string(i));
    EXPECT_EQ(log.Count(), chunks);
    EXPECT_EQ(static_cast<std::int64_t>(log.Entries().size()), ChunkLogLimit);
    EXPECT_EQ(log.FirstIndex(), chunks - ChunkLogLimit + 1);
    EXPECT_EQ(log.Entries().front(), std::to_string(chunks - ChunkLogLimit + 1));
    EXPECT_EQ(log.Entries().back(), std::to_string(chunks));

    // Cut back once the first entries are gone: empty ones again, and the count goes on.
    log.CutBack();
    EXPECT_EQ(Held(log), std::vector<std::string>(11));
    log.Append("next");
    EXPECT_EQ(log.Count(), chunks + 1);
    EXPECT_EQ(static_cast<std::int64_t>(log.Entries().size()), ChunkLogLimit);
    EXPECT_EQ(log.Entries().back(), "next");
    EXPECT_EQ(log.Entries().front(), "");
}

// A node that sends huge chunks (a line without an end, a flood) must not fill the memory:
// the bytes held stay within the limit, the count goes on, and the newest text is kept
// even when it alone is larger.
TEST(NumberedLog, PastItsByteLimitKeepsTheNewestEntriesThatFit) {
    NumberedLog log(ChunkLogLimit, 1000);
    for (int i = 1; i <= 25; ++i)
        log.Append(std::string(100, static_cast<char>('a' + i)));
    EXPECT_EQ(log.Count(), 25);
    EXPECT_EQ(log.Bytes(), 1000U);
    ASSERT_EQ(log.Entries().size(), 10U);
    EXPECT_EQ(log.FirstIndex(), 16);
    EXPECT_EQ(log.Entries().front(), std::string(100, 'a' + 16));
    EXPECT_EQ(log.Entries().back(), std::string(100, 'a' + 25));

    log.Append(std::string(5000, 'x'));
    EXPECT_EQ(Held(log), std::vector<std::string>{std::string(5000, 'x')});
    EXPECT_EQ(log.FirstIndex(), 26);
    log.Append("y");
    EXPECT_EQ(Held(log), std::vector<std::string>{"y"});
    EXPECT_EQ(log.Bytes(), 1U);

    log.CutBack();
    EXPECT_EQ(Held(log), std::vector<std::string>(11));
    EXPECT_EQ(log.Bytes(), 0U);
    log.Append("z");
    EXPECT_EQ(log.Count(), 28);
    EXPECT_EQ(log.Entries().back(), "z");
}

} // namespace
} // namespace velkaro
