#include "sources/telnet_chunk_processor.h"

#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

constexpr std::string_view LoginMarker = "login:";

} // namespace

bool IsLoginRequest(std::string_view line) {
    return !line.starts_with(SpotPrefix) && line.find(LoginMarker) != std::string_view::npos;
}

bool IsPrompt(std::string_view line) {
    return line.size() >= 3 && line.ends_with(">\r\n");
}

TelnetChunkProcessor::TelnetChunkProcessor(Handlers handlers) : handlers_(std::move(handlers)) {}

void TelnetChunkProcessor::ProcessTelnetChunk(std::string_view bytes) {
    for (const std::string& line : assembler_.Append(bytes)) {
        // Only the first completed line is the one that was partial before.
        pending_.push_back({DecodeBytes(line), partialLoginAnswered_});
        partialLoginAnswered_ = false;
    }
    // A node's login request has no line end: look at the partial line at once.
    const std::string& partial = assembler_.Partial();
    if (!partialLoginAnswered_ && partial.find(LoginMarker) != std::string::npos &&
        IsLoginRequest(RemoveBellPairs(DecodeBytes(partial)))) {
        partialLoginAnswered_ = true;
        if (handlers_.LoginRequested) handlers_.LoginRequested();
    }
    HandlePendingLines();
}

void TelnetChunkProcessor::EndOfStream() {
    std::string rest = assembler_.TakePartial();
    if (!rest.empty()) pending_.push_back({DecodeBytes(rest), partialLoginAnswered_});
    partialLoginAnswered_ = false;
    HandlePendingLines();
}

void TelnetChunkProcessor::HandlePendingLines() {
    if (handling_) return; // the call that is handling a line takes these in turn
    struct Guard {
        bool& Flag;
        explicit Guard(bool& flag) : Flag(flag) { Flag = true; }
        ~Guard() { Flag = false; }
    } guard(handling_);
    while (!pending_.empty()) {
        const PendingLine line = std::move(pending_.front());
        pending_.pop_front();
        HandleLine(line);
    }
}

void TelnetChunkProcessor::HandleLine(const PendingLine& line) {
    const std::string text = RemoveBellPairs(line.Text);
    if (text.empty()) return;
    if (IsLoginRequest(text)) {
        if (!line.LoginAnswered && handlers_.LoginRequested) handlers_.LoginRequested();
        return;
    }
    if (text.starts_with(SpotPrefix)) {
        if (TelnetLineFrequencyMHz(text) > 0 && handlers_.SpotLine) handlers_.SpotLine(text);
        return;
    }
    if (IsPrompt(text) && handlers_.PromptLine) handlers_.PromptLine(text);
}

} // namespace velkaro
