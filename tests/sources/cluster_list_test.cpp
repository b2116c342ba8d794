#include "sources/cluster_list.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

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
        {"LF line ends of a hand-edited file",
         "Clusters\nA|a|1\nB|b|2\n",
         {Entry(1, "A", "a", "1"), Entry(2, "B", "b", "2")}},
        {"LF and CR LF mixed",
         "Clusters\r\nA|a|1\nB|b|2\r\nC|c|3",
         {Entry(1, "A", "a", "1"), Entry(2, "B", "b", "2")}},
        {"only the CR right before the LF is the line end's",
         "T\r\nA|a|1\r\r\nB|b\r|2\r\n",
         {Entry(1, "A", "a", "1\r"), Entry(2, "B", "b\r", "2")}},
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

TEST(CanStoreClusterEntry, RefusesWhatTheFileOrAClickWouldChange) {
    EXPECT_TRUE(CanStoreClusterEntry("DB0SUE", "db0sue.de", "8000"));
    EXPECT_TRUE(CanStoreClusterEntry("Köln 2", "node.test", " 7300"));
    for (const auto& [name, host, port] : std::vector<std::array<std::string, 3>>{{"", "h", "1"},
                                                                                  {"N", "", "1"},
                                                                                  {"N", "h", ""},
                                                                                  {"N|1", "h", "1"},
                                                                                  {"N", "h|x", "1"},
                                                                                  {"N", "h", "73|00"},
                                                                                  {"N,1", "h", "1"},
                                                                                  {"N", "h,x", "1"},
                                                                                  {"N", "h", "7300,"},
                                                                                  {"N\r\n", "h", "1"},
                                                                                  {"N", "h\n", "1"},
                                                                                  {"N", "h", "1\r"}})
        EXPECT_FALSE(CanStoreClusterEntry(name, host, port)) << name << "|" << host << "|" << port;
}

TEST(ClusterListEditor, ChangesOnlyTheEntriesAndWritesCrLf) {
    // A hand-edited file with LF line ends, a comment line that ends the list, and a last line
    // without its end.
    ClusterListEditor list("My nodes\nA|a.test|7300\nB|b.test|8000\n\n# spares\nS|s.test|23");
    EXPECT_EQ(list.Entries(),
              (std::vector{Entry(1, "A", "a.test", "7300"), Entry(2, "B", "b.test", "8000")}));
    EXPECT_EQ(list.Text(), "My nodes\r\nA|a.test|7300\r\nB|b.test|8000\r\n\r\n# spares\r\nS|s.test|23");

    ASSERT_TRUE(list.Add("C", "c.test", "7373"));
    ASSERT_TRUE(list.Edit(1, "A2", "a2.test", "7301"));
    ASSERT_TRUE(list.Remove(2));
    EXPECT_EQ(list.Text(), "My nodes\r\nA2|a2.test|7301\r\nC|c.test|7373\r\n\r\n# spares\r\nS|s.test|23");
    EXPECT_EQ(list.Entries(),
              (std::vector{Entry(1, "A2", "a2.test", "7301"), Entry(2, "C", "c.test", "7373")}));

    const std::string before = list.Text();
    EXPECT_FALSE(list.Add("D,1", "d.test", "1"));
    EXPECT_FALSE(list.Edit(3, "D", "d.test", "1")); // "# spares" is no entry
    EXPECT_FALSE(list.Edit(0, "D", "d.test", "1"));
    EXPECT_FALSE(list.Edit(1, "D", "d|test", "1"));
    EXPECT_FALSE(list.Remove(0));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_EQ(list.Text(), before);
}

TEST(ClusterListEditor, AddsANodeWhereTheListReadsIt) {
    const struct {
        std::string Name;
        std::string Text;
        std::string After;
    } cases[] = {
        {"no file yet", "", std::string(DefaultClusterListTitle) + "\r\nN|n.test|1\r\n"},
        {"a title without its end", "Nodes", "Nodes\r\nN|n.test|1\r\n"},
        {"after the last entry", "T\r\nA|a|1\r\n", "T\r\nA|a|1\r\nN|n.test|1\r\n"},
        {"before a line with one separator, which ends the list", "T\r\nA|a|1\r\nB|b\r\nC|c|3\r\n",
         "T\r\nA|a|1\r\nN|n.test|1\r\nB|b\r\nC|c|3\r\n"},
        {"before the text after the last line end", "T\r\nA|a|1\r\nB|b|2",
         "T\r\nA|a|1\r\nN|n.test|1\r\nB|b|2"},
    };
    for (const auto& c : cases) {
        ClusterListEditor list(c.Text);
        ASSERT_TRUE(list.Add("N", "n.test", "1")) << c.Name;
        EXPECT_EQ(list.Text(), c.After) << c.Name;
        const auto entries = list.Entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ClusterListEntry& entry) {
            return entry.Name == "N" && entry.Host == "n.test" && entry.Port == "1";
        })) << c.Name;
    }
}

TEST(WriteClusterListFile, WritesTheListThatReadsBackAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const std::filesystem::path folder(dir.path().toStdString());
    const std::filesystem::path file = folder / ClusterListFileName;

    auto list = ReadClusterListForEditing(file); // no file: an empty list
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->Entries().empty());

    std::ofstream(file, std::ios::binary) << "T\nK\xF6ln|k.test|23\n"; // Windows-1252, LF
    list = ReadClusterListForEditing(file);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->Add("DB0SUE", "db0sue.de", "8000"));
    ASSERT_TRUE(WriteClusterListFile(file, *list));
    std::ifstream in(file, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, "T\r\nK\u00F6ln|k.test|23\r\nDB0SUE|db0sue.de|8000\r\n");
    EXPECT_EQ(ReadClusterListFile(file), list->Entries());
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    EXPECT_FALSE(WriteClusterListFile(folder / "missing" / ClusterListFileName, *list));
    EXPECT_FALSE(ReadClusterListForEditing(folder)); // a folder is no list
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace velkaro
