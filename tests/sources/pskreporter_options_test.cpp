#include "sources/pskreporter_options.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using Bands = std::vector<std::string>;

TEST(ParsePskBands, ReadsTheChoosableBandsInTheirOwnOrderEachOnce) {
    const struct {
        const char* Text;
        std::optional<Bands> Parsed;
    } cases[] = {
        {"6m,4m,2m", Bands{"6m", "4m", "2m"}},
        {"2m,6m", Bands{"6m", "2m"}},
        {" 6M , 2m ", Bands{"6m", "2m"}},
        {"10m", Bands{"10m"}},
        {"2m,2m", Bands{"2m"}},
        {"", std::nullopt},
        {"6m,", std::nullopt},
        {",6m", std::nullopt},
        {"6m,70cm", std::nullopt}, // a band the feed has, but not one to choose here
        {"6m 2m", std::nullopt},
        {"6m;2m", std::nullopt},
        {"#", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePskBands(c.Text), c.Parsed) << "'" << c.Text << "'";
    EXPECT_EQ(JoinPskBands({"6m", "4m", "2m"}), "6m,4m,2m");
    EXPECT_EQ(JoinPskBands({"6m", "2m"}, ", "), "6m, 2m");
    EXPECT_EQ(JoinPskBands({}), "");
}

TEST(ParseBrokerAddress, TakesHostAndPort) {
    const struct {
        const char* Text;
        std::optional<std::string> Host;
        int Port;
    } cases[] = {
        {"mqtt.pskreporter.info:1883", "mqtt.pskreporter.info", 1883},
        {"127.0.0.1:1", "127.0.0.1", 1},
        {"broker:65535", "broker", 65535},
        {"[::1]:1883", "::1", 1883},
        {"broker:0", std::nullopt, 0},
        {"broker:65536", std::nullopt, 0},
        {"broker:", std::nullopt, 0},
        {"broker", std::nullopt, 0},
        {":1883", std::nullopt, 0},
        {"broker:18x3", std::nullopt, 0},
        {"broker: 1883", std::nullopt, 0},
        {"bro ker:1883", std::nullopt, 0},
        {"[::1]x:1883", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<BrokerAddress> address = ParseBrokerAddress(c.Text);
        ASSERT_EQ(address.has_value(), c.Host.has_value()) << c.Text;
        if (!address) continue;
        EXPECT_EQ(address->Host, *c.Host) << c.Text;
        EXPECT_EQ(address->Port, c.Port) << c.Text;
    }
    // The settings' port may have blanks around it, as the file's values can.
    EXPECT_EQ(ParseBrokerPort(" 1883 "), 1883);
    EXPECT_EQ(ParseBrokerPort("-1"), std::nullopt);
    EXPECT_EQ(ParseBrokerPort("99999999999"), std::nullopt);
}

} // namespace
} // namespace velkaro
