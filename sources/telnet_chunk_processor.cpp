#include "sources/telnet_chunk_processor.h"

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/spot_line_realignment.h"

namespace velkaro {

namespace {

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\a") == std::string_view::npos;
}

// A line as the rest of the program reads it: a spot cut by its bytes into the node's
// columns, anything else decoded; bell pairs out either way.
std::string LineText(std::string_view bytes) {
    // Nearly every line has no bell: it is read as it stands, without a copy.
    std::string withoutBells;
    if (bytes.find('\a') != std::string_view::npos) {
        withoutBells = RemoveBellPairs(bytes);
        bytes = withoutBells;
    }
    if (bytes.starts_with(SpotPrefix)) return RealignSpotLine(bytes);
    return DecodeBytes(bytes);
}

} // namespace

TelnetChunkProcessor::TelnetChunkProcessor(Handlers handlers, std::string ownCall)
    : handlers_(std::move(handlers)), ownCall_(std::move(ownCall)) {}

void TelnetChunkProcessor::StartConnection(std::string ownCall) {
    EndOfStream();
    ownCall_ = std::move(ownCall);
    loggedIn_ = false;
}

void TelnetChunkProcessor::ProcessTelnetChunk(std::string_view bytes) {
    assembler_.Append(bytes, [this](std::string_view line) { Take(line, false); });
    // A node's login request has no line end, and some leave the prompt open too: the
    // partial line is looked at at once, and ends there when it is either.
    if (!assembler_.Partial().empty()) {
        const std::string partial = LineText(assembler_.Partial());
        if (!loggedIn_ && AsksForLogin(partial)) {
            if (handlers_.LoginRequested) handlers_.LoginRequested();
            Take(assembler_.TakePartial(), true);
        } else if (IsNodePrompt(partial, ownCall_)) {
            Take(assembler_.TakePartial(), false);
        }
    }
    HandlePendingLines();
}

void TelnetChunkProcessor::EndOfStream() {
    const std::string rest = assembler_.TakePartial();
    if (!rest.empty()) Take(rest, false);
    HandlePendingLines();
}

// Lines are told apart as they are assembled, so that a prompt counts for the lines after it
// even while they wait to be handled.
void TelnetChunkProcessor::Take(std::string_view bytes, bool answered) {
    std::string text = LineText(bytes);
    if (IsBlank(text)) return;
    const NodeLineKind kind = ClassifyNodeLine(text, ownCall_, loggedIn_);
    if (kind == NodeLineKind::Prompt) loggedIn_ = true;
    if (kind != NodeLineKind::Spot) text = std::string(TrimBlanks(WithoutLineEnd(std::move(text))));
    pending_.push_back({kind, std::move(text), kind == NodeLineKind::LoginRequest && !answered});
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
    switch (line.Kind) {
    case NodeLineKind::Spot:
        if (TelnetLineFrequencyMHz(line.Text) > 0 && handlers_.SpotLine) handlers_.SpotLine(line.Text);
        return;
    case NodeLineKind::LoginRequest:
        if (line.Answer && handlers_.LoginRequested) handlers_.LoginRequested();
        return;
    case NodeLineKind::Prompt:
        if (handlers_.PromptLine) handlers_.PromptLine(line.Text);
        return;
    default:
        if (handlers_.NodeText) handlers_.NodeText(line.Kind, line.Text);
        return;
    }
}

} // namespace velkaro
