#include "feed_answers.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fields.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/feed_web_line.h"
#include "spot_generator.h"

namespace velkaro {

namespace {

using namespace std::chrono;

struct GeneratedSpot {
    std::string Spotter;
    double KHz;
    std::string DXCall;
    std::string Comment;
    sys_seconds TimeUtc;
};

// The generator's cluster spots, oldest first, a minute apart.
std::vector<GeneratedSpot> Spots(std::size_t count) {
    SpotGenerator generator(7);
    std::vector<GeneratedSpot> spots;
    Spot spot;
    const sys_seconds start = FeedAnswersFetchedAt - minutes(count);
    while (spots.size() < count) {
        const std::string line = generator.NextLine();
        if (!IsTelnetSpotLine(line)) continue;
        const std::string prepared = PrepareLiveLine(line);
        ExtractFields(prepared, TelnetColumns, spot);
        std::string spotter = spot.Spotter;
        if (spotter.ends_with(':')) spotter.pop_back();
        const double kHz = std::stod(std::string(TrimSpaces(CutField(prepared, {10, 11}))));
        spots.push_back({spotter, kHz, spot.DXCall, spot.Comment, start + minutes(spots.size())});
    }
    return spots;
}

std::string JsonText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string IsoTime(sys_seconds time) {
    const year_month_day date{floor<days>(time)};
    const hh_mm_ss<seconds> clock{time - floor<days>(time)};
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

} // namespace

QByteArray DxSummitJsonAnswer(std::size_t count) {
    const std::vector<GeneratedSpot> spots = Spots(count);
    std::string json = "[";
    for (std::size_t i = spots.size(); i-- > 0;) {
        const GeneratedSpot& s = spots[i];
        json += "{\"id\": " + std::to_string(50000000 + i) + ", \"de_call\": " + JsonText(s.Spotter + "-@") +
                ", \"dx_call\": " + JsonText(s.DXCall) + ", \"info\": " + JsonText(s.Comment) +
                ", \"frequency\": " + std::to_string(s.KHz) + ", \"time\": " + JsonText(IsoTime(s.TimeUtc)) +
                ", \"dx_country\": \"Somewhere\"}" + (i > 0 ? ",\n" : "]\n");
    }
    return QByteArray::fromStdString(json);
}

QByteArray OldPageAnswer(std::size_t count) {
    const std::vector<GeneratedSpot> spots = Spots(count);
    std::string page = "<html><body><pre>";
    for (std::size_t i = spots.size(); i-- > 0;) {
        const GeneratedSpot& s = spots[i];
        page += FeedWebLine({s.Spotter, s.KHz, s.DXCall, s.Comment, s.TimeUtc}).value_or("") + "<br>\n";
    }
    return QByteArray::fromStdString(page + "</pre></body></html>");
}

} // namespace velkaro
