#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reception reports of the PSKreporter MQTT feed, and how one becomes a telnet cluster line
// that the live path reads as a typed spot. Frequencies in Hz as the feed sends them, times in
// Unix seconds (UTC).
namespace velkaro {

inline constexpr const char* DefaultPskReporterHost = "mqtt.pskreporter.info";
inline constexpr int DefaultPskReporterPort = 1883;
// Bands as the feed names them in its topics.
inline const std::vector<std::string> DefaultPskReporterBands = {"6m", "4m", "2m"};

// One report: a receiver (the spotter) heard a sender (the DX) on a frequency.
struct PskReport {
    std::int64_t Sequence = 0;          // sq; 0 when the message has none
    double FrequencyHz = 0;             // f
    std::string Mode;                   // md, e.g. "FT8"; may be empty
    std::optional<int> ReportDb;        // rp, the receiver's signal report
    std::int64_t UnixTime = 0;          // t
    std::string SenderCall;             // sc
    std::string SenderLocator;          // sl as sent (4 to 10 characters, any case); may be empty
    std::string ReceiverCall;           // rc
    std::string ReceiverLocator;        // rl, as sl
    std::optional<int> SenderCountry;   // sa, the ADIF country number
    std::optional<int> ReceiverCountry; // ra
    std::string Band;                   // b, e.g. "6m"; may be empty
};

struct ReportParse {
    std::optional<PskReport> Report;
    std::string Rejection; // why the message was not taken; empty when it was
};

// No real message comes near this; anything longer is not read at all.
inline constexpr std::size_t MaxReportBytes = 4096;

// Reads one message of the feed: a JSON object with at least sc, rc, f and t. A message that is
// not JSON, lacks one of these, has a field of the wrong type, a call or mode that is not plain
// text (printable ASCII without blanks) or a frequency the cluster line cannot hold is rejected
// with the reason. Locators that are not locators are kept: the spot line leaves them out.
ReportParse ParsePskReport(std::string_view payload);

// The topic that carries one band's reports, e.g. "pskr/filter/v2/6m/#".
std::string PskTopicForBand(std::string_view band);
// The topics for the bands, each once, in the order given; nothing when the list is empty or a
// band is empty or holds a character with a meaning in topics ('/', '+', '#').
std::optional<std::vector<std::string>> PskTopicsForBands(const std::vector<std::string>& bands);

// The locator as the analysis reads it: upper case, six characters, or four when the sub-square
// is missing or not a sub-square; empty when it is no locator.
std::string SpotLocator(std::string_view locator);

// Sporadic-E carries 50 to 148 MHz over one hop of about 400 to 2,350 km.
inline constexpr double EsLowestMHz = 50.0;
inline constexpr double EsHighestMHz = 148.0;
inline constexpr double EsShortestHopKm = 400.0;
inline constexpr double EsLongestHopKm = 2350.0;

// Whether the report's path could be one Es hop: both locators known, frequency and distance
// between their centres in the ranges above (bounds included).
bool IsOneEsHop(const PskReport& report);

// What the comment column of a cluster line holds (30 characters, as nodes send it).
inline constexpr std::size_t SpotCommentWidth = 30;

// The comment: "{rl}<ES>{sl} {md} {rp}dB" for one Es hop, else "{rl} {sl} {md} {rp}dB"; what the
// report lacks is left out. A count above 1 (the reports a merged line stands for) ends it as
// " x{count}". When it is too long for the column, words are dropped from its end (the report,
// then the mode) until it fits with the count; a first word alone that is still too long is cut.
std::string PskComment(const PskReport& report, int count = 1);

// The report as a telnet cluster line laid out as nodes send theirs, 75 characters without a line
// end: "DX de RCALL:     50313.0  SCALL        {comment}   1246Z". The receiver's call is cut to 8
// characters and the sender's to 12 (the analysis reads the first 10 of it), where the columns end.
std::string PskSpotLine(const PskReport& report, int count = 1);

} // namespace velkaro
