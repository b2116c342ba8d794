/*
 * Pins down how the text of a cluster list becomes entries, how a name is found among them and how
 * a row becomes the choice of a node. The parser cases compare whole vectors of entries, so a
 * wrong key, field or count fails the row. The lookup case feeds the parser's output into the
 * search, and the last case takes the same kind of text through a real file.
 */
#include "sources/cluster_list.h"

#include <fstream>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Builds an expected entry with the key the parser gives it: k is the position counted from one,
// so Entry(2, ...) expects "---2".
ClusterListEntry Entry(int k, std::string name, std::string host, std::string port) {
    return {"---" + std::to_string(k), std::move(name), std::move(host), std::move(port)};
}

TEST(ParseClusterList, TakesEveryLineEndedByCrLfAfterTheTitle) {
    const struct {
        std::string Name;
        std::string Text;
        std::vector<ClusterListEntry> Entries;
    } cases[] = {
        {"three nodes",
         "Clusters\r\nDA0BCC|dx.test|7300\r\nGB7DJK|gb.test|7300\r\nDB0SUE|db.test|8000\r\n",
         {Entry(1, "DA0BCC", "dx.test", "7300"), Entry(2, "GB7DJK", "gb.test", "7300"),
          Entry(3, "DB0SUE", "db.test", "8000")}},
        {"last line without CR LF is lost", "Clusters\r\nA|a|1\r\nB|b|2", {Entry(1, "A", "a", "1")}},
        {"title only", "Clusters\r\n", {}},
        {"title without line end", "Clusters", {}},
        {"empty file", "", {}},
        {"fields are not trimmed, the port keeps a further separator",
         "Clusters\r\n N1 | host |73|00\r\n",
         {Entry(1, " N1 ", " host ", "73|00")}},
        {"an empty line ends the list", "Clusters\r\nA|a|1\r\n\r\nB|b|2\r\n", {Entry(1, "A", "a", "1")}},
        {"a line with one separator ends the list after its name",
         "Clusters\r\nA|a|1\r\nB|b\r\nC|c|3\r\n",
         {Entry(1, "A", "a", "1"), Entry(2, "B", "", "")}},
        {"LF alone is no line end", "Clusters\r\nA|a|1\nB|b|2\r\n", {Entry(1, "A", "a", "1\nB|b|2")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseClusterList(c.Text), c.Entries) << c.Name;
}

TEST(ParseClusterList, TheKeyCountsTheEntryFromOne) {
    const auto entries = ParseClusterList("T\r\nA|a|1\r\nB|b|2\r\nC|c|3\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].Key, "---3");
}

// The index counts from one, like the keys. DA0BCC stands at 1 and 3, while da0bcc at 2 differs in
// case, so 3 is expected; the shorter DA0BC matches nothing.
TEST(MatchingClusterIndex, TheLastExactMatchCounts) {
    const auto entries = ParseClusterList("T\r\nDA0BCC|a|1\r\nda0bcc|b|2\r\nDA0BCC|c|3\r\nX|d|4\r\n");
    EXPECT_EQ(MatchingClusterIndex(entries, "DA0BCC"), 3u);
    EXPECT_EQ(MatchingClusterIndex(entries, "X"), 4u);
    EXPECT_EQ(MatchingClusterIndex(entries, "DA0BC"), std::nullopt);
    EXPECT_EQ(MatchingClusterIndex({}, ""), std::nullopt);
}

// The name QX,9 makes the row QX,9,node.test,7300, of which the first three parts are taken and
// 7300 falls away.
TEST(ChooseCluster, SplitsTheJoinedRowAtEveryComma) {
    EXPECT_EQ(ChooseCluster("DA0BCC", "dx.test", "7300"), (ClusterChoice{"DA0BCC", "dx.test", "7300"}));
    // A comma in the name moves the values along: the host becomes the port.
    EXPECT_EQ(ChooseCluster("QX,9", "node.test", "7300"), (ClusterChoice{"QX", "9", "node.test"}));
    EXPECT_EQ(ChooseCluster("B", "", ""), (ClusterChoice{"B", "", ""}));
}

TEST(ReadClusterListFile, DecodesTheFileAndTellsAMissingOne) {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / ClusterListFileName;
    // This has to run before the file is written: a missing file gives nullopt, not an empty list.
    EXPECT_EQ(ReadClusterListFile(file), std::nullopt);
    // Binary mode keeps CR LF as it stands, and the temporary stream closes at the end of the
    // statement, so the bytes are in the file before it is read.
    std::ofstream(file, std::ios::binary) << "T\r\nK\xF6ln|k.test|23\r\n"; // Windows-1252
    const auto entries = ReadClusterListFile(file);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].Name, "K\u00F6ln");
}

} // namespace
} // namespace velkaro
