#include "sources/spot_recorder.h"

#include <fstream>
#include <iterator>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cluster_lines.h"

namespace velkaro {
namespace {

using namespace std::chrono;
using testing::ClusterSpot;

const std::string SpotA = ClusterSpot("IK2ABC", 50110.0, "9A1XY", "JN65<ES>JN86 big sig", "1246Z");
const std::string SpotB = ClusterSpot("OK1XYZ", 144300.0, "I5ABC", "JN79<ES>jn53", "2359Z") + " JN79";

constexpr sys_days June14 = sys_days{year{2026} / June / 14};

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SpotRecorderTest : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "spots"; }

    QTemporaryDir dir;
    SpotRecorder recorder{Folder()};
};

TEST_F(SpotRecorderTest, EachLineGoesBehindItsArrivalTimeIntoTheFileOfItsDay) {
    struct Case {
        std::string Received;
        sys_seconds Arrival;
        std::string Recorded;
    };
    const std::vector<Case> cases = {
        {SpotA + "\r\n", June14 + 12h + 46min + 5s, "2026-06-14T12:46:05Z " + SpotA + "\n"},
        {SpotB + "\a\a", June14 + 12h + 46min + 7s, "2026-06-14T12:46:07Z " + SpotB + "\a\a\n"},
        {SpotA + "\n", June14 + 23h + 59min + 59s, "2026-06-14T23:59:59Z " + SpotA + "\n"},
        {"DX de A1B:\r 50110.0 X\rY\n", June14 + 23h + 59min + 59s,
         "2026-06-14T23:59:59Z DX de A1B:  50110.0 X Y\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        EXPECT_EQ(recorder.Record(c.Received, c.Arrival), std::nullopt);
        expected += c.Recorded;
        // Flushed at once: what is written can be read while the recorder still holds the file.
        EXPECT_EQ(FileBytes(Folder() / "2026-06-14.txt"), expected);
    }
    EXPECT_EQ(recorder.FileOfDay(June14), Folder() / "2026-06-14.txt");
}

TEST_F(SpotRecorderTest, MidnightStartsTheFileOfTheNewDayAndALaterStartAppends) {
    ASSERT_EQ(recorder.Record(SpotA, June14 + 23h + 59min + 59s), std::nullopt);
    ASSERT_EQ(recorder.Record(SpotB, June14 + 24h), std::nullopt);
    SpotRecorder later(Folder());
    ASSERT_EQ(later.Record(SpotA, June14 + 24h + 1s), std::nullopt);
    EXPECT_EQ(FileBytes(Folder() / "2026-06-14.txt"), "2026-06-14T23:59:59Z " + SpotA + "\n");
    EXPECT_EQ(FileBytes(Folder() / "2026-06-15.txt"),
              "2026-06-15T00:00:00Z " + SpotB + "\n2026-06-15T00:00:01Z " + SpotA + "\n");
}

TEST_F(SpotRecorderTest, SwitchedOffItRecordsNothingAndMakesNoFolder) {
    recorder.SetOn(false);
    EXPECT_EQ(recorder.Record(SpotA, June14 + 12h), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    recorder.SetOn(true);
    EXPECT_EQ(recorder.Record(SpotB, June14 + 12h + 1s), std::nullopt);
    EXPECT_EQ(FileBytes(Folder() / "2026-06-14.txt"), "2026-06-14T12:00:01Z " + SpotB + "\n");
}

TEST_F(SpotRecorderTest, AFailureIsToldOnceAndTheLinesAfterItAreTriedAgain) {
    // A file where the folder should be: no folder can be made.
    { std::ofstream(Folder()) << "in the way"; }
    const std::optional<std::string> told = recorder.Record(SpotA, June14 + 12h);
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("'" + Folder().string() + "'"), std::string::npos) << *told;
    EXPECT_EQ(recorder.Record(SpotA, June14 + 12h + 1s), std::nullopt);
    EXPECT_EQ(recorder.Record(SpotA, June14 + 12h + 2s), std::nullopt);

    std::filesystem::remove(Folder());
    EXPECT_EQ(recorder.Record(SpotB, June14 + 12h + 3s), std::nullopt);
    EXPECT_EQ(FileBytes(Folder() / "2026-06-14.txt"), "2026-06-14T12:00:03Z " + SpotB + "\n");

    // Written again in between: the next failure is news.
    std::filesystem::create_directory(Folder() / "2026-06-15.txt");
    EXPECT_TRUE(recorder.Record(SpotA, June14 + 24h));
    EXPECT_EQ(recorder.Record(SpotA, June14 + 24h + 1s), std::nullopt);
}

} // namespace
} // namespace velkaro
