#include "sources/telnet_negotiation.h"

#include <string>

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Telnet bytes, spelled out so the cases read.
const std::string IAC = "\xFF";
const std::string WILL = "\xFB";
const std::string WONT = "\xFC";
const std::string DO = "\xFD";
const std::string DONT = "\xFE";
const std::string SB = "\xFA";
const std::string SE = "\xF0";
const std::string NOP = "\xF1";
const std::string GA = "\xF9";
const std::string AYT = "\xF6";
const std::string ECHO = "\x01";
const std::string SGA = "\x03";
const std::string TTYPE = "\x18";
const std::string NAWS = "\x1F";

TEST(TelnetNegotiation, TakesOutEveryCommandAndRefusesEveryOffer) {
    const struct {
        std::string Name;
        std::string Bytes;
        std::string Data;
        std::string Replies;
    } cases[] = {
        {"plain text", "login: ", "login: ", ""},
        {"IAC IAC is the byte 255", "a" + IAC + IAC + "b",
         "a\xFF"
         "b",
         ""},
        {"WILL is answered DONT", IAC + WILL + ECHO + "login: ", "login: ", IAC + DONT + ECHO},
        {"DO is answered WONT", IAC + DO + TTYPE, "", IAC + WONT + TTYPE},
        {"WONT and DONT get no answer", IAC + WONT + ECHO + IAC + DONT + NAWS + "x", "x", ""},
        {"several offers, answered in order", IAC + WILL + ECHO + IAC + WILL + SGA + IAC + DO + NAWS, "",
         IAC + DONT + ECHO + IAC + DONT + SGA + IAC + WONT + NAWS},
        {"an option byte that looks like IAC", IAC + DO + IAC + "x", "x", IAC + WONT + IAC},
        {"a subnegotiation is taken out whole", "a" + IAC + SB + TTYPE + "\x01" + IAC + SE + "b", "ab", ""},
        {"IAC IAC inside a subnegotiation does not end it",
         IAC + SB + NAWS + IAC + IAC + "\x50" + IAC + SE + "c", "c", ""},
        {"only IAC SE ends it, not the letters SE", IAC + SB + TTYPE + "SE" + IAC + SE + "DX de ", "DX de ",
         ""},
        {"two-byte commands are dropped", "a" + IAC + NOP + "b" + IAC + GA + "c" + IAC + AYT, "abc", ""},
        {"a byte 255 of Windows-1252 text, undoubled, stays", "K" + IAC + "ln", "K\xFFln", ""},
        {"a subnegotiation without SE ends at the next command",
         IAC + SB + TTYPE + "xx" + IAC + WILL + ECHO + "text", "text", IAC + DONT + ECHO},
    };
    for (const auto& c : cases) {
        TelnetNegotiation negotiation;
        const TelnetBytes out = negotiation.Feed(c.Bytes);
        EXPECT_EQ(out.Data, c.Data) << c.Name;
        EXPECT_EQ(out.Replies, c.Replies) << c.Name;
    }
}

TEST(TelnetNegotiation, GivesTheSameTextAndRepliesWhereverTheStreamIsCut) {
    const std::string stream = IAC + DO + TTYPE + IAC + WILL + ECHO + "log" + IAC + IAC + "in: " + IAC + SB +
                               TTYPE + "\x01" + IAC + IAC + IAC + SE + IAC + GA + "DX de" + IAC + WONT + SGA +
                               " X";
    const std::string data = "log\xFFin: DX de X";
    const std::string replies = IAC + WONT + TTYPE + IAC + DONT + ECHO;
    // Two cuts anywhere, a cut at every byte included (both cuts at one place).
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= stream.size(); ++second) {
            TelnetNegotiation negotiation;
            TelnetBytes all;
            for (const std::string& piece :
                 {stream.substr(0, first), stream.substr(first, second - first), stream.substr(second)}) {
                const TelnetBytes out = negotiation.Feed(piece);
                all.Data += out.Data;
                all.Replies += out.Replies;
            }
            ASSERT_EQ(all.Data, data) << "cut at " << first << " and " << second;
            ASSERT_EQ(all.Replies, replies) << "cut at " << first << " and " << second;
        }
    }
    TelnetNegotiation bytewise;
    TelnetBytes all;
    for (const char c : stream) {
        const TelnetBytes out = bytewise.Feed(std::string(1, c));
        all.Data += out.Data;
        all.Replies += out.Replies;
    }
    EXPECT_EQ(all.Data, data);
    EXPECT_EQ(all.Replies, replies);
}

TEST(TelnetNegotiation, ASubnegotiationThatNeverEndsSwallowsOnlyItsLimit) {
    TelnetNegotiation negotiation;
    const std::string body(TelnetNegotiation::MaxSubnegotiationBytes, 'n');
    EXPECT_EQ(negotiation.Feed(IAC + SB + TTYPE).Data, "");
    EXPECT_EQ(negotiation.Feed(body.substr(1)).Data, ""); // the option byte counts too
    EXPECT_EQ(negotiation.Feed("DX de Q2XYZ:").Data, "DX de Q2XYZ:");
    EXPECT_EQ(negotiation.Feed(IAC + WILL + ECHO).Replies, IAC + DONT + ECHO);
}

} // namespace
} // namespace velkaro
