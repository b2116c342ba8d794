// A web cluster page from outside: its bytes decoded as the fetcher decodes a body, cut into
// spot lines as the page extraction cuts it, then shown by the refresh cycle, whose fetch
// comes back later. While it is out further refreshes are asked for.
//
// Input: the page's bytes, then one byte choosing the own locator.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/spot_analyser.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "display/render.h"
#include "display/spot_lines.h"
#include "display/tab_route.h"
#include "display/web_refresh.h"
#include "sources/web_page.h"
#include "support/fuzz_check.h"
#include "tests/support/json_check.h"

namespace velkaro {
namespace {

using fuzz::Check;

constexpr std::string_view HomeUrl = "http://127.0.0.1:8080";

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

// The tabs as the page shows when its lines are drawn one after the other, each below the last.
std::vector<std::string> DrawnOneByOne(const std::vector<std::string>& lines, const std::string& own) {
    SpotAnalyser analyser(WebColumns, own);
    std::vector<std::string> tabs(TabCount);
    for (const std::string& line : lines) {
        const std::string decoded = DecodeWebLine(TrimSpaces(line));
        analyser.AnalyseSpotLine(decoded);
        const std::string shown = RebuildWebLine(decoded, analyser.CurrentSpot(), WebColumns);
        std::vector<Piece> pieces = RenderSpotPieces(shown, analyser.CurrentSpot(), own);
        pieces.pop_back();
        std::string text;
        for (const Piece& piece : pieces)
            text += piece.Text;
        const TabSet route = TabRoute(analyser.CurrentSpot());
        for (int tab = 0; tab < TabCount; ++tab)
            if (route[static_cast<std::size_t>(tab)]) tabs[static_cast<std::size_t>(tab)] += text + "\n";
    }
    if (lines.empty()) {
        const TabSet route = TabRoute(analyser.CurrentSpot());
        for (int tab = 0; tab < TabCount; ++tab)
            if (route[static_cast<std::size_t>(tab)])
                tabs[static_cast<std::size_t>(tab)] += std::string(NoSpotsNotice) + "\n";
    }
    return tabs;
}

std::vector<std::string> ShownTabs(const SpotLog& log) {
    std::vector<std::string> tabs;
    for (int tab = 0; tab < TabCount; ++tab)
        tabs.push_back(TabText(log, tab));
    return tabs;
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    const char* const ownLocators[] = {"JO40AA", "JN58KH", "IM78", "RR99XX", "JS58KH"};
    const std::string own =
        size == 0 ? ownLocators[0] : ownLocators[bytes[size - 1] % std::size(ownLocators)];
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
    Check(joined == RemoveRedirectStatement(stripped, HomeUrl), "the page lines join to the page's text",
          joined);

    SpotLog log;
    SpotAnalyser analyser(WebColumns, own);
    std::function<void(WebPage)> pending;
    int fetches = 0;
    WebRefreshCycle cycle(
        log, analyser, [&](std::function<void(WebPage)> done) { pending = std::move(done); }, [] {});
    std::vector<WebRefreshStage> stages;
    cycle.OnStage = [&](WebRefreshStage stage, const std::string&) { stages.push_back(stage); };

    for (int refresh = 0; refresh < 2; ++refresh) {
        Check(cycle.RefreshWebSpots(), "a refresh starts when none runs");
        Check(!cycle.RefreshWebSpots(), "a refresh is not started twice");
        Check(static_cast<bool>(pending), "a refresh fetches the page");
        // The page after the first is the same one again.
        WebPage fetched{WebPage::Outcome::Unchanged, {}, {}, {}};
        if (++fetches == 1) {
            fetched.Result = WebPage::Outcome::New;
            for (const std::string& line : lines)
                fetched.Lines.push_back({line, {}});
        }
        std::exchange(pending, nullptr)(fetched);
        Check(!cycle.Running(), "a refresh ends once its page has come");
        Check(stages.back() == (refresh == 0 ? WebRefreshStage::Drawn : WebRefreshStage::Unchanged),
              "a new page is drawn, the same one again left as it is");
        Check(ShownTabs(log) == DrawnOneByOne(lines, own),
              "the refresh shows every page line once, in page order, in the tabs it is routed to", joined);
    }
    return 0;
}
