// A web cluster page from outside: its bytes decoded as the fetcher decodes a body, cut into
// spot lines as the page extraction cuts it, then shown by the refresh cycle, whose steps run
// from an event loop held in memory. Between the steps further refreshes are asked for.
//
// Input: the page's bytes, then one byte choosing the own locator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/memory_label.h"
#include "display/memory_tab_panes.h"
#include "display/memory_tick_timer.h"
#include "display/render.h"
#include "display/tab_route.h"
#include "display/web_refresh.h"
#include "sources/web_page.h"
#include "support/fuzz_check.h"
#include "tests/support/json_check.h"
#include "tests/support/queued_event_loop.h"

namespace velkaro {
namespace {

using fuzz::Check;

constexpr std::string_view HomeUrl = "http://127.0.0.1:8080";

class SilentListener : public AnalysisListener {
public:
    void OwnLocatorInvalid(std::string_view) override {}
};

class RecordingPresenter : public MessagePresenter {
public:
    MessageAnswer ShowMessage(const Message& message) override {
        Messages.push_back(message.Text);
        return MessageAnswer::Abort;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> Messages;
};

// The page's lines, handed out from the event loop as a fetch would; the page after the
// first is the same one again.
class PageSource : public WebSpotSource {
public:
    PageSource(std::vector<std::string> lines, EventLoop& loop) : lines_(std::move(lines)), loop_(loop) {}
    void ExtractWebSpotLines(std::function<void()> done) override {
        ++extractions_;
        loop_.Post(std::move(done));
    }
    void CancelExtraction() override {}
    bool WebNothingNew() const override { return extractions_ > 1; }
    const std::vector<std::string>& WebLines() const override { return lines_; }

private:
    std::vector<std::string> lines_;
    EventLoop& loop_;
    int extractions_ = 0;
};

void CheckStripTags(std::string_view text, const std::string& stripped) {
    const auto open = stripped.find('<');
    Check(open == std::string::npos || stripped.find('>', open) == std::string::npos, "no tag is left",
          stripped);
    Check(StripTags(stripped) == stripped, "stripping tags again changes nothing", stripped);
    std::size_t at = 0;
    for (char c : stripped) {
        at = text.find(c, at);
        Check(at != std::string_view::npos, "stripping tags only takes text away", stripped);
        ++at;
    }
}

// The panes as the page shows when its lines are drawn one after the other, all at once.
std::vector<std::vector<Piece>> DrawnOneByOne(const std::vector<std::string>& lines, const std::string& own) {
    SilentListener listener;
    SpotAnalyser analyser(WebColumns, own, &listener);
    MemoryPane panes[TabCount];
    for (const std::string& line : lines) {
        const std::string decoded = DecodeWebLine(line);
        analyser.AnalyseSpotLine(decoded);
        const std::string shown = RebuildWebLine(decoded, analyser.CurrentSpot(), WebColumns);
        const TabSet route = TabRoute(analyser.CurrentSpot());
        for (const Piece& piece : RenderSpotPieces(shown, analyser.CurrentSpot(), own))
            for (int tab = 0; tab < TabCount; ++tab)
                if (route[static_cast<std::size_t>(tab)]) panes[tab].AppendColouredText(piece.Text, piece.Colour);
    }
    if (lines.empty()) {
        const TabSet route = TabRoute(analyser.CurrentSpot());
        for (int tab = 0; tab < TabCount; ++tab)
            if (route[static_cast<std::size_t>(tab)]) panes[tab].AppendColouredText(NoSpotsNotice, NormalColour);
    }
    std::vector<std::vector<Piece>> runs;
    for (const MemoryPane& pane : panes)
        runs.push_back(pane.Runs());
    return runs;
}

std::vector<std::vector<Piece>> ShownRuns(MemoryTabPanes& panes) {
    std::vector<std::vector<Piece>> runs;
    for (int tab = 0; tab < TabCount; ++tab)
        runs.push_back(panes.Shown(tab).Runs());
    return runs;
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    const char* const ownLocators[] = {"JO40AA", "JN58KH", "IM78", "RR99XX", "JS58KH"};
    const std::string own = size == 0 ? ownLocators[0] : ownLocators[bytes[size - 1] % std::size(ownLocators)];
    const std::string page =
        DecodeBytes(std::string_view(reinterpret_cast<const char*>(bytes), size == 0 ? 0 : size - 1));
    Check(testsupport::IsWellFormedUtf8(page), "a decoded page is UTF-8", page);

    const std::string stripped = StripTags(page);
    CheckStripTags(page, stripped);
    const std::vector<std::string> lines = PageSpotLines(page, HomeUrl);
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Check(lines[k].find('\n') == std::string::npos, "a page line holds no line feed", lines[k]);
        joined += (k == 0 ? "" : "\n") + lines[k];
    }
    Check(joined == RemoveRedirectStatement(stripped, HomeUrl), "the page lines join to the page's text", joined);

    QueuedEventLoop loop;
    MemoryTabPanes panes;
    SilentListener listener;
    SpotAnalyser analyser(WebColumns, own, &listener);
    MemoryLabel activity;
    RecordingPresenter presenter;
    PageSource source(lines, loop);
    MemoryTickTimer timer;
    WebRefreshCycle cycle(panes, analyser, activity, presenter, source, timer, loop);

    for (int refresh = 0; refresh < 2; ++refresh) {
        Check(cycle.RefreshWebSpots(), "a refresh starts when none runs");
        while (loop.RunOne())
            if (cycle.Running()) Check(!cycle.RefreshWebSpots(), "a refresh is not started twice");
        Check(!cycle.Running(), "a refresh ends once its steps have run");
        Check(presenter.Messages.empty(), "a page shows no error box",
              presenter.Messages.empty() ? "" : presenter.Messages.front());
        Check(timer.Enabled() && !activity.Visible(), "the timer runs on and the activity label goes");
        // The second refresh finds the same page and leaves the panes as they are.
        Check(ShownRuns(panes) == DrawnOneByOne(lines, own),
              "the refresh shows every page line once, in page order, in the tabs it is routed to", joined);
    }
    return 0;
}
