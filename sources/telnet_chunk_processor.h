#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "sources/line_assembler.h"
#include "sources/node_text.h"

namespace velkaro {

// Responsible for what the cluster sends, line by line: it answers the login request until
// the node's prompt has come, tells the prompt, the spot lines and the rest of the node's text
// apart, and hands every line on once, whole, wherever the chunk boundaries fell. Lines that
// arrive while one is being handled (from an event loop run inside a handler, such as a
// message box) wait their turn and are handled, in order, before the outer call returns.
class TelnetChunkProcessor {
public:
    struct Handlers {
        std::function<void()> LoginRequested; // answer with the call sign
        // With its line end, if it had one, bells removed, cut into the node's columns by
        // its bytes as received.
        std::function<void(const std::string& line)> SpotLine;
        // Every prompt, without its line end; the first one completes the login.
        std::function<void(const std::string& prompt)> PromptLine;
        // Any other line that is not blank, without its line end and bells: announcements,
        // talk, history lines, a refusal of the call, welcome text, command answers.
        std::function<void(NodeLineKind kind, const std::string& line)> NodeText;
    };

    explicit TelnetChunkProcessor(Handlers handlers, std::string ownCall = {});

    // A new connection, logging in with this call sign: not logged in, no line begun.
    void StartConnection(std::string ownCall);
    // Text as the socket delivered it, telnet commands taken out.
    void ProcessTelnetChunk(std::string_view bytes);
    // The stream has ended: a last line without its end is handled as it stands.
    void EndOfStream();
    // The node's prompt has come on this connection.
    bool LoggedIn() const { return loggedIn_; }
    // The login is known to be complete without a prompt of a kind told apart here.
    void SetLoggedIn() { loggedIn_ = true; }

private:
    struct PendingLine {
        NodeLineKind Kind;
        std::string Text;
        bool Answer = false; // a login request still to be answered
    };

    void Take(std::string_view bytes, bool answered);
    void HandlePendingLines();
    void HandleLine(const PendingLine& line);

    Handlers handlers_;
    std::string ownCall_;
    bool loggedIn_ = false;
    LineAssembler assembler_;
    std::deque<PendingLine> pending_;
    bool handling_ = false;
};

} // namespace velkaro
