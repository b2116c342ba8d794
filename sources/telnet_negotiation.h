#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkaro {

// What came out of one piece of the node's byte stream.
struct TelnetBytes {
    std::string Data;    // the text, telnet commands taken out, IAC IAC as the byte 255
    std::string Replies; // our answers to the node's option offers, to be sent as they stand
};

// Responsible for the telnet commands (RFC 854) in what a node sends. Several node programs
// open with option offers; we refuse every option, so the connection stays plain text both
// ways: WILL is answered with DONT, DO with WONT, and WONT and DONT get no answer, so no offer
// and refusal can go back and forth. A command may be cut anywhere by the chunks the socket
// delivers: the state is kept from one piece to the next.
class TelnetNegotiation {
public:
    // Longest subnegotiation taken out. A node that opens one and never closes it would
    // otherwise swallow every spot after it; beyond this the bytes count as text again.
    static constexpr std::size_t MaxSubnegotiationBytes = 1024;

    TelnetBytes Feed(std::string_view bytes);

private:
    enum class State { Text, Command, Option, Subnegotiation, SubnegotiationCommand };

    // The byte after an IAC.
    void Command(unsigned char byte, TelnetBytes& out);

    State state_ = State::Text;
    unsigned char verb_ = 0;         // WILL, WONT, DO or DONT waiting for its option byte
    std::size_t subnegotiation_ = 0; // bytes taken into the open subnegotiation
};

} // namespace velkaro
