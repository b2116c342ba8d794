#include "sources/history_answers.h"

#include <array>

#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

constexpr std::array<std::string_view, 4> HistoryCommands = {"sh/dx", "show/dx", "sh/fdx", "show/fdx"};

std::string FirstWordLower(std::string_view line) {
    const std::string_view trimmed = TrimSpaces(line);
    std::string word(trimmed.substr(0, trimmed.find(' ')));
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

} // namespace

bool IsHistoryCommand(std::string_view line) {
    const std::string word = FirstWordLower(line);
    for (const std::string_view command : HistoryCommands)
        if (word == command || word.starts_with(std::string(command) + "/")) return true;
    return false;
}

void HistoryAnswers::Sent(std::string_view line, std::optional<std::chrono::sys_seconds> notBefore) {
    Waiting waiting;
    waiting.History = IsHistoryCommand(line);
    // The epoch rather than the earliest time there is: the search rounds it to the minute.
    waiting.NotBefore = notBefore.value_or(std::chrono::sys_seconds{});
    waiting_.push_back(std::move(waiting));
    if (waiting_.size() > MaxWaiting) waiting_.pop_front();
}

bool HistoryAnswers::Gather(NodeLineKind kind, std::string_view line, std::chrono::sys_seconds arrival) {
    if (!Gathering() || waiting_.front().Spots.size() >= MaxAnswerSpots) return false;
    std::optional<HistorySpot> spot;
    if (kind == NodeLineKind::HistorySpot) {
        spot = ParseHistoryLine(line);
    } else if (kind == NodeLineKind::Spot) {
        // sh/fdx answers in the live layout; a live spot that comes meanwhile joins the answer
        // in its time order.
        if (const auto identity = IdentifySpotLine(line, arrival)) {
            spot.emplace();
            spot->SpotLine = WithoutLineEnd(line);
            spot->TimeUtc = identity->TimeUtc;
        }
    }
    if (!spot) return false;
    waiting_.front().Spots.push_back(std::move(*spot));
    return true;
}

std::vector<std::string> HistoryAnswers::PromptCame() {
    if (waiting_.empty()) return {}; // a prompt the node sends of itself
    const Waiting answer = std::move(waiting_.front());
    waiting_.pop_front();
    return answer.History ? Missed(answer) : std::vector<std::string>{};
}

std::vector<std::string> HistoryAnswers::Finish() {
    // One answer of them all, so that two that overlap give each spot once.
    Waiting all;
    all.History = true;
    for (const Waiting& answer : waiting_)
        for (const HistorySpot& spot : answer.Spots)
            if (spot.TimeUtc >= std::chrono::floor<std::chrono::minutes>(answer.NotBefore))
                all.Spots.push_back(spot);
    waiting_.clear();
    return Missed(all);
}

std::vector<std::string> HistoryAnswers::Missed(const Waiting& answer) const {
    const std::vector<SpotIdentity> shown(shown_.begin(), shown_.end());
    std::vector<std::string> lines;
    for (const HistorySpot& spot : SpotsMissed(answer.Spots, shown, answer.NotBefore))
        lines.push_back(spot.SpotLine);
    return lines;
}

void HistoryAnswers::Shown(std::string_view spotLine, std::chrono::sys_seconds arrival) {
    const auto identity = IdentifySpotLine(spotLine, arrival);
    if (!identity) return;
    shown_.push_back(*identity);
    if (shown_.size() > ShownKept) shown_.pop_front();
}

} // namespace velkaro
