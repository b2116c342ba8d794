#include "sources/telnet_negotiation.h"

namespace velkaro {

namespace {

constexpr unsigned char Iac = 255;
constexpr unsigned char Dont = 254;
constexpr unsigned char Do = 253;
constexpr unsigned char Wont = 252;
constexpr unsigned char Will = 251;
constexpr unsigned char Sb = 250;
constexpr unsigned char Se = 240;

// Bytes below SE after an IAC are no telnet command. A node that writes Windows-1252 may send
// "ÿ" (255) without doubling it: the text is kept as it came.
bool IsCommand(unsigned char byte) {
    return byte >= Se;
}

void Append(std::string& to, unsigned char byte) {
    to += static_cast<char>(byte);
}

} // namespace

TelnetBytes TelnetNegotiation::Feed(std::string_view bytes) {
    TelnetBytes out;
    out.Data.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case State::Text:
            if (byte == Iac)
                state_ = State::Command;
            else
                Append(out.Data, byte);
            break;
        case State::Command:
            Command(byte, out);
            break;
        case State::Option:
            state_ = State::Text;
            if (verb_ == Will || verb_ == Do) {
                Append(out.Replies, Iac);
                Append(out.Replies, verb_ == Will ? Dont : Wont);
                Append(out.Replies, byte);
            }
            break;
        case State::Subnegotiation:
            if (byte == Iac) {
                state_ = State::SubnegotiationCommand;
            } else if (subnegotiation_ >= MaxSubnegotiationBytes) {
                state_ = State::Text;
                Append(out.Data, byte);
            } else {
                ++subnegotiation_;
            }
            break;
        case State::SubnegotiationCommand:
            // IAC SE ends it; IAC IAC is a data byte inside it. Anything else after an IAC is
            // a node that forgot the SE: the subnegotiation ends and the byte is read as the
            // command it is.
            if (byte == Se) {
                state_ = State::Text;
            } else if (byte == Iac) {
                ++subnegotiation_;
                state_ = State::Subnegotiation;
            } else {
                Command(byte, out);
            }
            break;
        }
    }
    return out;
}

void TelnetNegotiation::Command(unsigned char byte, TelnetBytes& out) {
    state_ = State::Text;
    if (byte == Iac) {
        Append(out.Data, Iac);
    } else if (byte == Will || byte == Wont || byte == Do || byte == Dont) {
        verb_ = byte;
        state_ = State::Option;
    } else if (byte == Sb) {
        subnegotiation_ = 0;
        state_ = State::Subnegotiation;
    } else if (!IsCommand(byte)) {
        Append(out.Data, Iac);
        Append(out.Data, byte);
    } // any other two-byte command (NOP, GA, AYT, ...) is simply dropped
}

} // namespace velkaro
