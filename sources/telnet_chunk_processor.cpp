/*
 * Assembles received bytes into lines, queues them decoded in pending_ and treats each as a login
 * request, a spot, a prompt or other text. Live data enters through ProcessTelnetChunk and is
 * completed by EndOfStream; recorded lines skip the assembler. All three end in
 * HandlePendingLines, which passes the lines on in order. partialLoginAnswered_ travels with a
 * line, so a request answered while still partial is not answered again when its end arrives.
 */
#include "sources/telnet_chunk_processor.h"

#include <exception>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/telnet_status.h"

namespace velkaro {

namespace {

constexpr Colour BannerColour{0, 0, 255};
constexpr std::string_view LoginMarker = "login:";

} // namespace

// A spot line may contain the marker in its text without being a request.
bool IsLoginRequest(std::string_view line) {
    return !line.starts_with(SpotPrefix) && line.find(LoginMarker) != std::string_view::npos;
}

// The line end is required, so the lines of SpotFileReplay, which come without one, bring up no
// banner.
bool IsPrompt(std::string_view line) { return line.size() >= 3 && line.ends_with(">\r\n"); }

TelnetChunkProcessor::TelnetChunkProcessor(LiveSpotProcessor& live, TabPanes& panes, LabelView& status,
                                           LabelView& activity, ConsoleView& console)
    : live_(live), panes_(panes), status_(status), activity_(activity), console_(console) {}

void TelnetChunkProcessor::ProcessTelnetChunk(std::string_view bytes) {
    for (const std::string& line : assembler_.Append(bytes)) {
        // Only the first completed line is the one that was partial before.
        pending_.push_back({DecodeBytes(line), partialLoginAnswered_});
        // If "login: " was answered and "\r\n" follows, that line is queued as answered; a second
        // request in the same chunk gets its own answer.
        partialLoginAnswered_ = false;
    }
    // A node's login request has no line end: look at the partial line at once.
    const std::string& partial = assembler_.Partial();
    // The plain search comes first to spare decoding the partial line on every chunk.
    if (!partialLoginAnswered_ && partial.find(LoginMarker) != std::string::npos &&
        IsLoginRequest(RemoveBellPairs(DecodeBytes(partial)))) {
        // Set before sending, so a call that leads back here does not answer twice.
        partialLoginAnswered_ = true;
        AnswerLogin();
    }
    HandlePendingLines();
}

void TelnetChunkProcessor::EndOfStream() {
    std::string rest = assembler_.TakePartial();
    if (!rest.empty())
        pending_.push_back({DecodeBytes(rest), partialLoginAnswered_});
    partialLoginAnswered_ = false;
    HandlePendingLines();
}

void TelnetChunkProcessor::ProcessRecordedLine(std::string_view bytes) {
    pending_.push_back({DecodeBytes(bytes), false});
    HandlePendingLines();
}

void TelnetChunkProcessor::HandlePendingLines() {
    if (handling_)
        return; // the call that is handling a line takes these in turn
    // Clears the flag even when a line throws; left set, it would keep all later lines waiting in
    // the queue.
    struct Guard {
        bool& Flag;
        explicit Guard(bool& flag) : Flag(flag) { Flag = true; }
        ~Guard() { Flag = false; }
    } guard(handling_);
    while (!pending_.empty()) {
        const PendingLine line = std::move(pending_.front());
        // Removed before it is handled, so a line that throws is not taken again.
        pending_.pop_front();
        HandleLine(line);
    }
}

void TelnetChunkProcessor::HandleLine(const PendingLine& line) {
    const std::string text = RemoveBellPairs(line.Text);
    if (text.empty())
        return;
    if (IsLoginRequest(text)) {
        if (!line.LoginAnswered)
            AnswerLogin();
        return;
    }
    if (text.starts_with(SpotPrefix)) {
        // A spot without a positive frequency is dropped and not counted.
        if (TelnetLineFrequencyMHz(text) > 0)
            HandleSpot(text);
        return;
    }
    if (IsPrompt(text))
        ShowBanner(text);
    activity_.SetVisible(false);
}

void TelnetChunkProcessor::HandleSpot(const std::string& line) {
    // Stored before the attempt, so failing spots count too: if the third fails, the console stays
    // at 2 and the next success shows 4.
    spotHistory_.Append(line);
    try {
        live_.ProcessLiveSpot(line);
        console_.SetSpotCount(spotHistory_.Count());
    } catch (const std::exception&) {
        // One failing spot line must not stop the ones after it.
    }
}

void TelnetChunkProcessor::ShowBanner(const std::string& prompt) {
    status_.SetCaption(ConnectedToCaption(settings_));
    status_.SetBackground(StatusYellow);
    // The prompt keeps its own CR LF, so four line ends follow its text.
    const std::string banner = "\r\n\r\n\r\n" + prompt + "\r\n\r\n\r\n";
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Shown(tab).AppendColouredText(banner, BannerColour);
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Back(tab).AppendColouredText(banner, BannerColour);
    // The spots that follow go in above the banner.
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Shown(tab).MoveCaretToStart();
    for (int tab = 0; tab < TabCount; ++tab)
        panes_.Back(tab).MoveCaretToStart();
}

void TelnetChunkProcessor::AnswerLogin() {
    // Without a sender nothing is sent, yet a partial request still counts as answered.
    if (sender_)
        sender_->SendLine(settings_.OwnCall);
}

} // namespace velkaro
