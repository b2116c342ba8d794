#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "sources/line_assembler.h"

namespace velkaro {

// Responsible for what the cluster sends, line by line: it recognises the login request,
// the prompt and the spot lines, and hands every spot line on once, whole, wherever the
// chunk boundaries fell. Lines that arrive while one is being handled (from an event loop
// run inside a handler, such as a message box) wait their turn and are handled, in order,
// before the outer call returns.
class TelnetChunkProcessor {
public:
    struct Handlers {
        std::function<void()> LoginRequested;                      // answer with the call sign
        std::function<void(const std::string& line)> SpotLine;     // decoded, bells removed
        std::function<void(const std::string& prompt)> PromptLine; // with its CR LF
    };

    explicit TelnetChunkProcessor(Handlers handlers);

    // Bytes as the socket delivered them.
    void ProcessTelnetChunk(std::string_view bytes);
    // The stream has ended: a last line without its end is handled as it stands.
    void EndOfStream();

private:
    struct PendingLine {
        std::string Text;
        bool LoginAnswered = false; // answered already while its end was still missing
    };

    void HandlePendingLines();
    void HandleLine(const PendingLine& line);

    Handlers handlers_;
    LineAssembler assembler_;
    bool partialLoginAnswered_ = false;
    std::deque<PendingLine> pending_;
    bool handling_ = false;
};

// A login request: "login:" in a line that is not a spot line (a spot's comment is free text).
bool IsLoginRequest(std::string_view line);
// The cluster's prompt: a line ending in ">" CR LF.
bool IsPrompt(std::string_view line);

} // namespace velkaro
