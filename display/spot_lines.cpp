#include "display/spot_lines.h"

#include "analysis/text.h"
#include "display/line_preparation.h"

namespace velkaro {

namespace {

constexpr TabSet AllTabs{true, true, true, true};

std::string_view WithoutLineEnd(std::string_view line) {
    while (line.ends_with('\n') || line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

LogLine Analysed(LineKind kind, SpotAnalyser& analyser, std::string_view received, bool computed,
                 std::chrono::sys_seconds arrival) {
    LogLine line;
    line.Kind = kind;
    const Spot& spot = analyser.CurrentSpot();
    line.SetTexts(received, spot, std::string_view(analyser.OwnLocator()).substr(0, 4));
    line.EsPathComputed = computed;
    line.Tabs = TabRoute(spot);
    line.ArrivalUtc = arrival;
    return line;
}

// The text that was analysed, as the spot columns are written behind it.
std::string SpotText(const LogLine& line, const Spot& record) {
    if (line.Kind == LineKind::WebSpot)
        return RebuildWebLine(DecodeWebLine(TrimSpaces(line.Received())), record, WebColumns);
    return PrepareLiveLine(line.Received());
}

} // namespace

LogLine LiveSpotLine(SpotAnalyser& analyser, std::string_view received, std::chrono::sys_seconds arrival) {
    const bool computed = analyser.AnalyseSpotLine(PrepareLiveLine(received));
    LogLine line = Analysed(LineKind::LiveSpot, analyser, received, computed, arrival);
    // A live spot leaves no frequency behind for what comes next (a web page's notice).
    analyser.CurrentSpot().FrequencyMHz = 0;
    return line;
}

LogLine WebSpotLine(SpotAnalyser& analyser, std::string_view pageLine, std::chrono::sys_seconds arrival) {
    const bool computed = analyser.AnalyseSpotLine(DecodeWebLine(TrimSpaces(pageLine)));
    return Analysed(LineKind::WebSpot, analyser, pageLine, computed, arrival);
}

std::vector<LogLine> BannerLines(std::string_view prompt) {
    auto banner = [](std::string_view text) {
        LogLine line;
        line.Kind = LineKind::Banner;
        line.SetTexts(text);
        line.Tabs = AllTabs;
        return line;
    };
    std::vector<LogLine> lines(3, banner(""));
    lines.push_back(banner(WithoutLineEnd(prompt)));
    lines.insert(lines.end(), 3, banner(""));
    return lines;
}

LogLine NoticeLine(std::string_view text, TabSet tabs) {
    LogLine line;
    line.Kind = LineKind::Notice;
    line.SetTexts(text);
    line.Tabs = tabs;
    return line;
}

std::vector<Piece> ShownPieces(const LogLine& line) {
    switch (line.Kind) {
    case LineKind::Banner:
        return {{std::string(line.Received()), BannerColour}};
    case LineKind::Notice:
        return {{std::string(line.Received()), NormalColour}};
    case LineKind::LiveSpot:
    case LineKind::WebSpot:
        break;
    }
    const Spot record = line.Record();
    std::vector<Piece> pieces = RenderSpotPieces(SpotText(line, record), record, line.OwnSquare());
    pieces.pop_back(); // the line end: a tab line is one line by itself
    return pieces;
}

std::string ShownText(const LogLine& line) {
    std::string text;
    for (const Piece& piece : ShownPieces(line))
        text += piece.Text;
    return text;
}

std::string TabText(const SpotLog& log, int tab) {
    std::string text;
    for (std::size_t row = 0; row < log.LineCount(tab); ++row) {
        text += ShownText(log.Line(tab, row));
        text += '\n';
    }
    return text;
}

} // namespace velkaro
