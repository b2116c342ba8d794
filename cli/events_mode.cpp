#include "cli/events_mode.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "propagation/band.h"
#include "propagation/es_engine.h"

namespace velkaro {

namespace {

// One decimal, and never "-0.0".
std::string Fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text) == "-0.0" ? "0.0" : text;
}

// Bytes from the file, quoted in a message to a terminal.
std::string Printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        text += c >= 0x20 && c < 0x7f ? c : '?';
    return text;
}

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string CloudJson(const CloudEvent& event) {
    const CloudFigures& cloud = event.Cloud;
    std::string bands;
    for (const int band : cloud.BandsMHz)
        bands += (bands.empty() ? "" : ",") + std::to_string(band);
    return "{\"Event\":\"Cloud\",\"Time\":" + Quoted(FormatArrivalTime(event.Time)) +
           ",\"Cloud\":" + std::to_string(cloud.Id) + ",\"State\":" + Quoted(StateName(event.State)) +
           ",\"Lat\":" + Fixed1(cloud.Centre.Latitude) + ",\"Lon\":" + Fixed1(cloud.Centre.Longitude) +
           ",\"Locator\":" + Quoted(cloud.Locator) + ",\"RadiusKm\":" + Fixed1(cloud.RadiusKm) +
           ",\"FoEsMHz\":" + Fixed1(cloud.FoEsMHz) + ",\"Paths\":" + std::to_string(cloud.Paths) +
           ",\"Spotters\":" + std::to_string(cloud.Spotters) + ",\"BandsMHz\":[" + bands + "]}";
}

std::string AlertJson(const AlertEvent& event) {
    const OwnView& view = event.View;
    return "{\"Event\":\"Alert\",\"Time\":" + Quoted(FormatArrivalTime(event.Time)) +
           ",\"State\":" + Quoted(StateName(event.State)) + ",\"BandMHz\":" + std::to_string(event.BandMHz) +
           ",\"Cloud\":" + std::to_string(event.Cloud.Id) + ",\"Locator\":" + Quoted(event.Cloud.Locator) +
           ",\"Azimuth\":" + Fixed1(view.Azimuth) + ",\"Elevation\":" + Fixed1(view.Elevation) +
           ",\"OwnHopKm\":" + std::to_string(std::lround(view.OwnHopKm)) +
           ",\"OwnMufMHz\":" + Fixed1(view.OwnMufMHz) + ",\"FarLocator\":" + Quoted(view.FarLocator) +
           ",\"Spotters\":" + std::to_string(event.Cloud.Spotters) + "}";
}

void Write(const std::vector<EsEvent>& events, std::ostream& out) {
    for (const EsEvent& event : events)
        out << FormatEventJson(event) << '\n';
}

// Analyses one line as the program would show it; false for a line that is no spot.
bool AnalyseLine(std::string_view text, bool webColumns, SpotAnalyser& analyser) {
    if (webColumns) {
        analyser.AnalyseSpotLine(DecodeWebLine(TrimSpaces(text)));
        return analyser.CurrentSpot().FrequencyMHz > 0;
    }
    const std::string chunk = RemoveBellPairs(text);
    if (!IsTelnetSpotLine(chunk)) return false;
    analyser.AnalyseSpotLine(PrepareLiveLine(chunk));
    return true;
}

} // namespace

std::string FormatEventJson(const EsEvent& event) {
    if (const auto* cloud = std::get_if<CloudEvent>(&event)) return CloudJson(*cloud);
    return AlertJson(std::get<AlertEvent>(event));
}

RecordedSpotReader::RecordedSpotReader(const std::string& ownLocator, bool webColumns,
                                       std::chrono::sys_days date)
    : webColumns_(webColumns), analyser_(webColumns ? WebColumns : TelnetColumns, ownLocator), clock_(date) {}

RecordedSpotReader::Result RecordedSpotReader::Read(std::string_view line) {
    const RecordedLine recorded = SplitArrivalTime(line);
    if (recorded.BadArrivalTime) return {std::nullopt, true};
    if (recorded.ArrivalTime) clock_.Set(*recorded.ArrivalTime);
    if (!AnalyseLine(DecodeBytes(recorded.Line), webColumns_, analyser_)) return {};
    const Spot& spot = analyser_.CurrentSpot();
    return {MakeEngineSpot(spot, clock_.ArrivalOf(recorded.ArrivalTime, spot.SpotTime)), false};
}

void ReportBadArrivalTime(long lineNumber, std::string_view line, std::ostream& err) {
    err << "velkaro-analyse: line " << lineNumber << ": '" << Printable(line.substr(0, 20))
        << "' is not an arrival time such as 2026-06-14T12:46:05Z\n";
}

int RunEventsMode(const EventsOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    RecordedSpotReader reader(options.Locator, options.WebColumns, options.Date);
    EsEngine engine({options.Locator, options.Window, options.AlertBandsMHz});
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (line.ends_with('\r')) line.pop_back();
        const RecordedSpotReader::Result read = reader.Read(line);
        if (read.BadArrivalTime) {
            ReportBadArrivalTime(number, line, err);
            return 2;
        }
        if (read.Spot) Write(engine.Feed(*read.Spot), out);
    }
    if (in.bad()) {
        err << "velkaro-analyse: cannot read '" << options.File << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    Write(engine.Finish(), out);
    out.flush();
    if (!out) {
        err << "velkaro-analyse: cannot write the output\n";
        return 1;
    }
    return 0;
}

} // namespace velkaro
