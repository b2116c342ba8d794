#include "app/station_prompts.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_presenter.h"

namespace velkaro {
namespace {

const std::string CallTitle = "VELKARO";
constexpr char Code[] = "QX9Z"; // a maker code of the test's own

std::string NotValid(const std::string& call) {
    return call + "  is not a valid call sign !\r\n\r\nAccess to the ham radio dx cluster with VELKARO\r\n"
                  "only works with a valid callsign !";
}

TEST(AskOwnCall, PromptsEvenForAValidCallAndReturnsTheAnswerUpperCased) {
    ScriptedPresenter presenter({"dl1abc"});
    EXPECT_EQ(AskOwnCall("G4XYZ", "", Code, presenter), "DL1ABC");
    ASSERT_EQ(presenter.Prompts.size(), 1u);
    EXPECT_EQ(presenter.Prompts[0].Text, "What is YOUR call sign ?");
    EXPECT_EQ(presenter.Prompts[0].Title, CallTitle);
    EXPECT_EQ(presenter.Prompts[0].Preset, "");
    EXPECT_TRUE(presenter.Shown.empty());
}

TEST(AskOwnCall, RefusesUnusableAnswersUntilOneIsAccepted) {
    struct Case {
        const char* Answer;
        std::string Message;
    };
    const Case refused[] = {
        {"NOCALL", NotValid("NOCALL")},
        {"NoCall", NotValid("NoCall")},
        {"zzv", NotValid("zzv")},
        {"ab", NotValid("ab")},
        {"", NotValid("")},
        {"\xc3\xa4\xc3\xb6", NotValid("\xc3\xa4\xc3\xb6")},
        {"qx9zzv/p", "QX9ZZV/P  is NOT YOUR call sign !"},
        {"dl/qx9zzv", "DL/QX9ZZV  is NOT YOUR call sign !"},
    };
    for (const Case& c : refused) {
        ScriptedPresenter presenter({c.Answer, "k1a"});
        EXPECT_EQ(AskOwnCall("", "", Code, presenter), "K1A") << c.Answer;
        EXPECT_EQ(presenter.Prompts.size(), 2u) << c.Answer;
        ASSERT_EQ(presenter.Shown.size(), 1u) << c.Answer;
        const Message& message = presenter.Shown[0];
        EXPECT_EQ(message.Text, c.Message);
        EXPECT_EQ(message.Icon, MessageIcon::Critical);
        EXPECT_EQ(message.Buttons, MessageButtons::Ok);
        EXPECT_EQ(message.Title, message.Text.find("NOT YOUR") != std::string::npos ? "" : "VELKARO");
    }
}

TEST(AskOwnCall, AnswerEqualToThePresetIsRefused) {
    ScriptedPresenter presenter({"dl0xx", "DL0YY"});
    EXPECT_EQ(AskOwnCall("", "DL0XX", Code, presenter), "DL0YY");
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, NotValid("dl0xx"));
    EXPECT_EQ(presenter.Prompts[0].Preset, "DL0XX");
}

TEST(AskOwnCall, ReservedInputs) {
    struct Case {
        const char* Given;
        std::vector<std::optional<std::string>> Answers;
        const char* MakerCode;
        const char* Result;
    };
    const Case cases[] = {
        {"!nocall!", {}, Code, "!NOCALL!"},   // no prompt
        {"qx9z", {}, Code, "QX9ZZV"},         // the maker code, no prompt
        {"", {"qx9z"}, Code, "QX9ZZV"},       // the maker code typed into the prompt
        {"", {"!file!"}, Code, "!FILE!"},     // prompted, but passes every rule
        {"", {"!nocall!"}, Code, "!NOCALL!"}, // typed: accepted as well
        {"", {"K1A"}, Code, "K1A"},           // three characters are enough
        {"", {"qx9z"}, "", "QX9Z"},           // a build without a maker code
    };
    for (const Case& c : cases) {
        ScriptedPresenter presenter(c.Answers);
        EXPECT_EQ(AskOwnCall(c.Given, "", c.MakerCode, presenter), c.Result) << c.Given;
        EXPECT_TRUE(presenter.ScriptUsedUp()) << c.Given;
        EXPECT_TRUE(presenter.Shown.empty()) << c.Given;
    }
}

TEST(AskOwnCall, EmptyGivenCallIsPromptedForInABuildWithoutMakerCode) {
    ScriptedPresenter presenter({"ab", "DL1ABC"});
    EXPECT_EQ(AskOwnCall("", "", "", presenter), "DL1ABC");
    EXPECT_EQ(presenter.Prompts.size(), 2u);
}

TEST(AskOwnCall, CancelShowsTheTerminationMessageAndGivesNothing) {
    ScriptedPresenter presenter({"zz", std::nullopt});
    EXPECT_EQ(AskOwnCall("DL1ABC", "", Code, presenter), std::nullopt);
    ASSERT_EQ(presenter.Shown.size(), 2u);
    const Message& last = presenter.Shown[1];
    EXPECT_EQ(last.Text, "Sorry, without a valid call sign VELKARO will now be terminated !");
    EXPECT_EQ(last.Title, std::nullopt);
    EXPECT_EQ(last.Buttons, MessageButtons::Ok);
}

TEST(AskFirstRunLocator, ExplainsARefusedAnswerAndOffersItBackToBePutRight) {
    ScriptedPresenter presenter({"", "JO4", "jo62qm"});
    EXPECT_EQ(AskFirstRunLocator("JN58KH", presenter), "JO62QM");
    ASSERT_EQ(presenter.Prompts.size(), 3u);
    for (const auto& prompt : presenter.Prompts) {
        EXPECT_EQ(prompt.Text, "What is your Locator ? ");
        EXPECT_EQ(prompt.Title, "");
    }
    // The first prompt offers the preset, each later one the text that was refused.
    EXPECT_EQ(presenter.Prompts[0].Preset, "JN58KH");
    EXPECT_EQ(presenter.Prompts[1].Preset, "");
    EXPECT_EQ(presenter.Prompts[2].Preset, "JO4");
    ASSERT_EQ(presenter.Shown.size(), 2u);
    EXPECT_EQ(presenter.Shown[0].Text, "'' is not a valid locator: expected 4 or 6 characters such as JO40 or JO40AA");
    EXPECT_EQ(presenter.Shown[1].Text,
              "'JO4' is not a valid locator: expected 4 or 6 characters such as JO40 or JO40AA");
    EXPECT_EQ(presenter.Shown[1].Icon, MessageIcon::Exclamation);

    // Cancel keeps its meaning: the preset square, also after a refused answer.
    ScriptedPresenter cancelling({"JO4", std::nullopt});
    EXPECT_EQ(AskFirstRunLocator("JN58KH", cancelling), "JN58KH");
}

TEST(CheckSetupLocator, RefusesAnInvalidLocatorWithAMessage) {
    ScriptedPresenter presenter;
    EXPECT_EQ(CheckSetupLocator("jo62qm", presenter), "JO62QM");
    EXPECT_EQ(CheckSetupLocator("JO62", presenter), "JO62");
    EXPECT_TRUE(presenter.Shown.empty());
    for (const char* invalid : {"JO62Q", "", "JO62QMX"}) {
        ScriptedPresenter refusing;
        EXPECT_EQ(CheckSetupLocator(invalid, refusing), std::nullopt) << invalid;
        ASSERT_EQ(refusing.Shown.size(), 1u);
        EXPECT_EQ(refusing.Shown[0].Text, "Locator is not correct !");
        EXPECT_EQ(refusing.Shown[0].Title, "");
        EXPECT_EQ(refusing.Shown[0].Icon, MessageIcon::Exclamation);
        EXPECT_EQ(refusing.Shown[0].Buttons, MessageButtons::Ok);
    }
}

TEST(CheckSetupCall, OnlyANewCallIsAskedForAgain) {
    ScriptedPresenter unchanged;
    EXPECT_EQ(CheckSetupCall("dl1abc", "DL1ABC", "", Code, unchanged), "dl1abc");
    EXPECT_EQ(CheckSetupCall("!file!", "DL1ABC", "", Code, unchanged), "!file!");
    EXPECT_TRUE(unchanged.Prompts.empty());

    ScriptedPresenter noCall;
    EXPECT_EQ(CheckSetupCall("!nocall!", "DL1ABC", "", Code, noCall), "!NOCALL!");
    EXPECT_TRUE(noCall.Prompts.empty());

    ScriptedPresenter changed({"g4xyz"});
    EXPECT_EQ(CheckSetupCall("G4ABC", "DL1ABC", "", Code, changed), "G4XYZ"); // the answer, not the field
    ASSERT_EQ(changed.Prompts.size(), 1u);
    EXPECT_EQ(changed.Prompts[0].Preset, "");

    ScriptedPresenter cancelled({std::nullopt});
    EXPECT_EQ(CheckSetupCall("G4ABC", "DL1ABC", "", Code, cancelled), std::nullopt);
}

} // namespace
} // namespace velkaro
