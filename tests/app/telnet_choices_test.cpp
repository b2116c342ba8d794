#include "app/telnet_choices.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// An empty field leaves the node kind's own commands; a field of separators alone sends none.
TEST(TelnetOptionsOf, TheCommandsAfterTheLoginAsTheFieldSaysThem) {
    const struct {
        std::string Stored;
        std::optional<std::vector<std::string>> Commands;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"sh/conf; set/ve7cc", std::vector<std::string>{"sh/conf", "set/ve7cc"}},
        {" set/width 100 ;", std::vector<std::string>{"set/width 100"}},
        {";", std::vector<std::string>{}},
        {" ; ; ", std::vector<std::string>{}},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.TelnetCommands = c.Stored;
        EXPECT_EQ(TelnetOptionsOf(settings).CommandsAfterLogin, c.Commands) << "'" << c.Stored << "'";
    }
}

} // namespace
} // namespace velkaro
