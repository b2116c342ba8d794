#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/arrival_time.h"
#include "propagation/spot_builder.h"
#include "support/json_check.h"

namespace velkaro {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    int Status;
    std::string Out;
    std::string Err;
};

// velkaro-analyse as a process: the input from a file, standard error to a second file.
Outcome Analyse(const std::string& arguments, const std::string& input) {
    static int runs = 0;
    // ctest runs each case as a process of its own, side by side.
    const std::string stem =
        ::testing::TempDir() + "velkaro_events_" + std::to_string(getpid()) + "_" + std::to_string(++runs);
    const std::string in = stem + ".txt", err = stem + ".err";
    std::ofstream(in, std::ios::binary) << input;
    FILE* pipe =
        popen((std::string(VELKARO_ANALYSE_BINARY) + " " + arguments + " " + in + " 2>" + err).c_str(), "r");
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    std::stringstream errors;
    errors << std::ifstream(err).rdbuf();
    std::remove(in.c_str());
    std::remove(err.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, errors.str()};
}

// A cluster line as a telnet node sends it.
std::string SpotLine(const std::string& spotter, double mhz, const std::string& dx,
                     const std::string& comment, std::chrono::sys_seconds time) {
    const auto clock = std::chrono::hh_mm_ss(time - std::chrono::floor<std::chrono::days>(time));
    char line[160];
    std::snprintf(line, sizeof line, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %02d%02dZ",
                  (spotter + ":").c_str(), mhz * 1000, dx.c_str(), comment.c_str(),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
    return line;
}

// A cloud about 1,000 km south-east of JO40AA rising through 6 m and 4 m until the own hop
// carries 2 m, recorded with arrival times, amid lines that are no spots.
std::string RecordedOpening() {
    const LatLon centre = DestinationPoint(LocatorToLatLon("JO40AA").Centre, 150, 1000);
    std::string text = "login: \r\nTE1ST de Q1TST-2 14-Jun-2026 1159Z dxspider >\r\n";
    auto record = [&](int n, double mhz, double bound, int minute) {
        const LatLon midpoint = DestinationPoint(centre, 67.0 * n, 15.0 + 11 * (n % 5));
        const auto ends = testing::EndsAround(midpoint, 37.0 * n + 10, testing::SkipDistanceKm(mhz, bound));
        const auto time = testing::At(minute, 20);
        text += ArrivalPrefix(time) +
                SpotLine("S" + std::to_string(n) + "AA", mhz, "D" + std::to_string(n) + "BB",
                         GridLocator(ends.First) + "<ES>" + GridLocator(ends.Second), time) +
                "\r\n";
    };
    for (int minute = 0; minute <= 8; minute += 2)
        record(minute, 50.313, 14 + minute, minute);
    record(20, 70.154, 25, 10);
    record(21, 70.154, 27, 12);
    text += "To ALL de EA7ABC: 6m wide open\r\n";
    record(22, 70.154, 28.5, 14);
    return text;
}

std::vector<testsupport::JsonObjectMembers> Objects(const std::string& out) {
    std::vector<testsupport::JsonObjectMembers> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        auto object = testsupport::ParseJsonObject(line, &error);
        EXPECT_TRUE(object) << error << ": " << line;
        if (object) objects.push_back(std::move(*object));
    }
    return objects;
}

const std::vector<std::string> CloudKeys = {"Event",   "Time",  "Cloud",    "State",
                                            "Lat",     "Lon",   "Locator",  "RadiusKm",
                                            "FoEsMHz", "Paths", "Spotters", "BandsMHz"};
const std::vector<std::string> AlertKeys = {"Event",    "Time",      "State",      "BandMHz",
                                            "Cloud",    "Locator",   "Azimuth",    "Elevation",
                                            "OwnHopKm", "OwnMufMHz", "FarLocator", "Spotters"};

// The value of a number or a [list] key as written.
std::string Raw(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 3;
    const std::size_t end = line[start] == '[' ? line.find(']', start) + 1 : line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

TEST(EventsMode, WritesCloudsAndAlertsAsJsonLinesWithEveryField) {
    const Outcome run = Analyse("--events --locator JO40AA", RecordedOpening());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const auto objects = Objects(run.Out);
    ASSERT_GE(objects.size(), 5u);

    std::istringstream lines(run.Out);
    std::string previousTime;
    std::set<std::string> announced, gone;
    std::map<std::string, std::string> openAlerts; // cloud and band -> state
    std::vector<std::string> alerts144;
    for (const auto& object : objects) {
        std::string line;
        std::getline(lines, line);
        const std::string& event = object.Strings.at("Event");
        const std::string& state = object.Strings.at("State");
        const std::string time = object.Strings.at("Time");
        EXPECT_TRUE(SplitArrivalTime(time).ArrivalTime) << time;
        EXPECT_GE(time, previousTime) << line;
        previousTime = time;
        const std::string cloud = Raw(line, "Cloud");
        EXPECT_EQ(object.Strings.at("Locator").size(), 4u) << line;
        if (event == "Cloud") {
            EXPECT_EQ(object.Keys, CloudKeys) << line;
            EXPECT_TRUE(state == "new" || state == "update" || state == "gone") << line;
            EXPECT_EQ(announced.count(cloud), state == "new" ? 0u : 1u) << "announced first: " << line;
            EXPECT_EQ(gone.count(cloud), 0u) << line;
            announced.insert(cloud);
            if (state == "gone") gone.insert(cloud);
            EXPECT_THAT(Raw(line, "BandsMHz"), StartsWith("[")) << line;
        } else {
            ASSERT_EQ(event, "Alert") << line;
            EXPECT_EQ(object.Keys, AlertKeys) << line;
            EXPECT_EQ(announced.count(cloud), 1u) << "alert on an announced cloud: " << line;
            EXPECT_EQ(object.Strings.at("FarLocator").size(), 4u) << line;
            const std::string key = cloud + "/" + Raw(line, "BandMHz");
            if (state == "end") {
                EXPECT_EQ(openAlerts.erase(key), 1u) << "an end closes an alert: " << line;
            } else {
                EXPECT_TRUE(state == "early" || state == "confirmed") << line;
                EXPECT_NE(openAlerts[key], state) << line;
                openAlerts[key] = state;
            }
            if (Raw(line, "BandMHz") == "144") alerts144.push_back(state);
            EXPECT_EQ(Raw(line, "OwnHopKm").find('.'), std::string::npos) << "whole km: " << line;
        }
    }
    // At the end of the input every cloud has gone and every alert has ended.
    EXPECT_EQ(announced, gone);
    EXPECT_TRUE(openAlerts.empty());
    EXPECT_EQ(alerts144, (std::vector<std::string>{"early", "confirmed", "end"}));
    EXPECT_THAT(run.Out, HasSubstr("\"State\":\"confirmed\",\"BandMHz\":144,"));
}

TEST(EventsMode, AlertBandsChooseTheBands) {
    const Outcome run = Analyse("--events --locator JO40AA --alert-bands 50,70", RecordedOpening());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, Not(HasSubstr("\"BandMHz\":144")));
    EXPECT_THAT(run.Out, HasSubstr("\"BandMHz\":50"));
    const Outcome only2m = Analyse("--events --locator=JO40AA --alert-bands=144", RecordedOpening());
    EXPECT_THAT(only2m.Out, Not(HasSubstr("\"BandMHz\":50")));
    EXPECT_THAT(only2m.Out, HasSubstr("\"BandMHz\":144"));
}

TEST(EventsMode, LinesWithoutArrivalTimeArriveAtTheirSpotTimeOnTheDateRollingOverAtMidnight) {
    const auto first = testing::EndsAround({45, 10}, 20, 1500);
    const auto second = testing::EndsAround({56, 20}, 80, 1500);
    const auto comment = [](const testing::Ends& ends) {
        return GridLocator(ends.First) + "<ES>" + GridLocator(ends.Second);
    };
    const std::string input =
        SpotLine("DL1AA", 50.313, "EA7BB", comment(first), testing::At(11 * 60 + 58)) + "\n" +
        SpotLine("SM5AA", 50.313, "G4BB", comment(second), testing::At(12 * 60 + 2)) + "\n";
    // Each cloud is gone a window after its last path: 15 minutes unless chosen.
    const struct {
        std::string Window;
        std::string Gone;
    } cases[] = {{"", "00:17"}, {" --window 5", "00:07"}, {" --window 60", "01:02"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        const Outcome run = Analyse("--events --locator JO40AA --date 2026-06-20" + c.Window, input);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_THAT(run.Out, StartsWith("{\"Event\":\"Cloud\",\"Time\":\"2026-06-20T23:58:00Z\",\"Cloud\":1,"
                                        "\"State\":\"new\""));
        EXPECT_THAT(run.Out, HasSubstr("{\"Event\":\"Cloud\",\"Time\":\"2026-06-21T00:02:00Z\",\"Cloud\":2,"
                                       "\"State\":\"new\""));
        EXPECT_THAT(run.Out,
                    HasSubstr("\"Time\":\"2026-06-21T" + c.Gone + ":00Z\",\"Cloud\":2,\"State\":\"gone\""));
    }
}

TEST(EventsMode, BadInputFailsWithOneLineAndStatusTwo) {
    const std::string good = RecordedOpening();
    const struct {
        std::string Args;
        std::string Input;
        const char* Message;
    } cases[] = {
        {"--events --locator JO40AA", good + "2026-06-14T12:61:00Z DX de X\n", "is not an arrival time"},
        {"--events --locator JO40AA --date 2026-02-30", good, "--date must be a day such as 2026-06-14"},
        {"--events --locator JO40AA --date", "", "--date must be a day"},
        {"--events --locator JO40AA --alert-bands 145", good, "--alert-bands must list bands"},
        {"--events --locator JO40AA --alert-bands 50,", good, "--alert-bands must list bands"},
        {"--locator JO40AA --alert-bands 50", good, "--date, --alert-bands and --window go with --events"},
        {"--locator JO40AA --date 2026-06-14", good, "--date, --alert-bands and --window go with --events"},
        {"--events --locator JO40AA --window 4", good, "--window must be whole minutes from 5 to 60"},
        {"--events --locator JO40AA --window 61", good, "--window must be whole minutes from 5 to 60"},
        {"--events --locator JO40AA --window 7.5", good, "--window must be whole minutes"},
        {"--events --locator JO40AA --window", "", "--window must be whole minutes"},
        {"--events --locator JO40AA --format json", good, "--format does not go with it"},
        {"--events", good, "--locator is required"},
        {"--events --locator JS58KH", good, "'JS58KH' is not a valid locator"},
    };
    for (const auto& c : cases) {
        const Outcome run = Analyse(c.Args, c.Input);
        EXPECT_EQ(run.Status, 2) << c.Args;
        EXPECT_THAT(run.Err, StartsWith("velkaro-analyse: ")) << c.Args;
        EXPECT_THAT(run.Err, HasSubstr(c.Message)) << c.Args;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    // The bad line is named.
    const auto badLine = std::count(good.begin(), good.end(), '\n') + 1;
    EXPECT_THAT(Analyse(cases[0].Args, cases[0].Input).Err,
                HasSubstr("line " + std::to_string(badLine) + ": '2026-06-14T12:61:00Z'"));
}

} // namespace
} // namespace velkaro
