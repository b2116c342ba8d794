#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/gap_fill.h"
#include "sources/node_text.h"

namespace velkaro {

// What a reconnect asks a DXSpider node for: its 30 newest spots.
inline constexpr std::string_view GapFillCommand = "sh/dx 30";

// A command that asks the node for its recent spots: sh/dx or sh/fdx (also written show/...),
// with or without what follows ("sh/dx/20", "SH/FDX/20 on vhf"), in any case.
bool IsHistoryCommand(std::string_view line);

// Responsible for the spots a node sends in answer to a history command. They come newest
// first and may hold spots already shown; drawn one by one on top as they come, the oldest
// would end on top and some would stand twice. So the answer is gathered until the prompt
// that ends it and handed on oldest first, without the spots shown before.
//
// The node answers every line sent after the login with one prompt, in order: the lines that
// arrive after the prompt for one line sent belong to the next.
class HistoryAnswers {
public:
    // The newest spots shown that an answer is compared with.
    static constexpr std::size_t ShownKept = 2000;
    // Spots gathered for one answer at most; further ones are handed on as they come.
    static constexpr std::size_t MaxAnswerSpots = 5000;
    // Lines waiting for their prompt at most: a node that answers none would let them pile up.
    static constexpr std::size_t MaxWaiting = 32;

    // A line was sent after the login. notBefore: for a history command, the earliest spot
    // wanted (the gap fill wants none from before the lost connection logged in).
    void Sent(std::string_view line, std::optional<std::chrono::sys_seconds> notBefore = std::nullopt);
    // A spot line ("DX de ") or a history line arrived: whether it belongs to the answer being
    // gathered, which then keeps it for its prompt.
    bool Gather(NodeLineKind kind, std::string_view line, std::chrono::sys_seconds arrival);
    // A prompt after the login came: the spot lines of the answer it ends (as "DX de " lines
    // without line end), to be handed on in this order; none for any other line.
    std::vector<std::string> PromptCame();
    // The connection ended, or a prompt is overdue: the answers not yet ended, as far as they
    // came, and nothing more is waited for.
    std::vector<std::string> Finish();
    // Whether an answer is being gathered now.
    bool Gathering() const { return !waiting_.empty() && waiting_.front().History; }

    // A spot line was handed on, live or from an answer.
    void Shown(std::string_view spotLine, std::chrono::sys_seconds arrival);
    void ForgetShown() { shown_.clear(); }

private:
    struct Waiting {
        bool History = false;
        std::chrono::sys_seconds NotBefore{};
        std::vector<HistorySpot> Spots;
    };

    std::vector<std::string> Missed(const Waiting& answer) const;

    std::deque<Waiting> waiting_; // one for each line sent whose prompt has not come yet
    std::deque<SpotIdentity> shown_;
};

} // namespace velkaro
