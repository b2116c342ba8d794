#include "sources/feed_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include "analysis/fields.h"
#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/feed_time.h"
#include "sources/feed_web_line.h"
#include "sources/web_page.h"

namespace velkaro {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t HamQthFields = 11;         // a comment without '^'
constexpr std::size_t HamQthFieldsAfterTime = 6; // LoTW, eQSL, continent, band, country, DXCC
constexpr auto PageClockTolerance = 10min;
// Above this an id no longer passes through a JSON number unchanged.
constexpr double LargestExactId = 9007199254740992.0;

FeedAnswer NotASpotList(std::string problem) {
    FeedAnswer answer;
    answer.Kind = AnswerKind::NotASpotList;
    answer.Problem = std::move(problem);
    return answer;
}

// A list with records of which none is a spot is no spot list: the feed has changed or broken.
FeedAnswer Listed(std::vector<FeedSpot> spots, std::size_t records) {
    if (records > 0 && spots.empty())
        return NotASpotList("none of its " + std::to_string(records) + " records is a spot");
    FeedAnswer answer;
    answer.SkippedRecords = records - spots.size();
    answer.Spots = std::move(spots);
    return answer;
}

std::optional<double> KiloHertz(std::string_view text) {
    text = TrimBlanks(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

std::optional<FeedSpot> DxSummitSpot(const QJsonValue& record) {
    if (!record.isObject()) return std::nullopt;
    const QJsonObject object = record.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue spotter = object.value(QLatin1String("de_call"));
    const QJsonValue dxCall = object.value(QLatin1String("dx_call"));
    const QJsonValue info = object.value(QLatin1String("info"));
    const QJsonValue frequency = object.value(QLatin1String("frequency"));
    const QJsonValue time = object.value(QLatin1String("time"));
    if (!id.isDouble() || !spotter.isString() || !dxCall.isString() || !frequency.isDouble() ||
        !time.isString() || !(info.isString() || info.isNull() || info.isUndefined()))
        return std::nullopt;
    const double number = id.toDouble();
    if (number < 0.0 || number > LargestExactId || number != std::floor(number)) return std::nullopt;
    const std::optional<std::chrono::sys_seconds> timeUtc = ReadIsoTime(Utf8(time));
    if (!timeUtc) return std::nullopt;
    std::string spotterCall(TrimSpaces(Utf8(spotter)));
    if (spotterCall.ends_with("-@")) spotterCall.resize(spotterCall.size() - 2);
    const std::string call = Utf8(dxCall);
    const std::string comment = Utf8(info);
    std::optional<std::string> line =
        FeedWebLine({spotterCall, frequency.toDouble(), call, comment, *timeUtc});
    if (!line) return std::nullopt;
    return FeedSpot{std::move(*line), *timeUtc, static_cast<std::int64_t>(number)};
}

std::optional<FeedSpot> HamQthSpot(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto end = line.find('^');
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
    }
    if (fields.size() < HamQthFields) return std::nullopt;
    const std::size_t timeField = fields.size() - HamQthFieldsAfterTime - 1;
    std::string comment(fields[3]);
    for (std::size_t i = 4; i < timeField; ++i)
        comment += "^" + std::string(fields[i]);
    const std::optional<double> kHz = KiloHertz(fields[1]);
    const std::optional<std::chrono::sys_seconds> timeUtc = ReadHamQthTime(fields[timeField]);
    if (!kHz || !timeUtc) return std::nullopt;
    std::optional<std::string> webLine = FeedWebLine({fields[0], *kHz, fields[2], comment, *timeUtc});
    if (!webLine) return std::nullopt;
    return FeedSpot{std::move(*webLine), *timeUtc, std::nullopt};
}

// The time of the page line's HHMM column on the day that puts it nearest before fetchedAt.
std::optional<std::chrono::sys_seconds> PageLineTime(std::string_view line,
                                                     std::chrono::sys_seconds fetchedAt) {
    const std::string decoded = DecodeWebLine(line);
    const std::optional<std::chrono::minutes> sinceMidnight =
        ReadHhmm(TrimSpaces(CutField(decoded, ColumnOf(WebColumns, Field::SpotTime))));
    if (!sinceMidnight) return std::nullopt;
    auto time = std::chrono::floor<std::chrono::days>(fetchedAt) + std::chrono::days(1) + *sinceMidnight;
    while (time > fetchedAt + PageClockTolerance)
        time -= std::chrono::days(1);
    return time;
}

} // namespace

FeedFormat DetectFeedFormat(std::string_view body) {
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return FeedFormat::WebPage;
    body.remove_prefix(first);
    if (body.front() == '[' || body.front() == '{') return FeedFormat::DxSummitJson;
    const std::string_view firstLine = body.substr(0, body.find('\n'));
    if (body.front() != '<' && firstLine.find('^') != std::string_view::npos) return FeedFormat::HamQthCsv;
    return FeedFormat::WebPage;
}

FeedAnswer ReadDxSummitJson(std::string_view body) {
    const std::string text = DecodeBytes(body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError)
        return NotASpotList("no JSON: " + error.errorString().toStdString() + " at character " +
                            std::to_string(error.offset));
    if (!document.isArray()) return NotASpotList("a JSON object, not a list");
    const QJsonArray records = document.array();
    std::vector<FeedSpot> spots;
    spots.reserve(static_cast<std::size_t>(records.size()));
    for (const QJsonValue& record : records)
        if (std::optional<FeedSpot> spot = DxSummitSpot(record)) spots.push_back(std::move(*spot));
    std::stable_sort(spots.begin(), spots.end(),
                     [](const FeedSpot& a, const FeedSpot& b) { return a.Id > b.Id; });
    return Listed(std::move(spots), static_cast<std::size_t>(records.size()));
}

FeedAnswer ReadHamQthCsv(std::string_view body) {
    const std::string text = DecodeBytes(body);
    std::vector<FeedSpot> spots;
    std::size_t records = 0;
    for (std::string_view line : SplitWebLines(text)) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (TrimBlanks(line).empty()) continue;
        ++records;
        if (std::optional<FeedSpot> spot = HamQthSpot(line)) spots.push_back(std::move(*spot));
    }
    std::stable_sort(spots.begin(), spots.end(),
                     [](const FeedSpot& a, const FeedSpot& b) { return a.TimeUtc > b.TimeUtc; });
    return Listed(std::move(spots), records);
}

FeedAnswer ReadWebPageAnswer(std::string_view page, std::string_view homeUrl,
                             std::chrono::sys_seconds fetchedAt) {
    const std::string text = DecodeBytes(page);
    FeedAnswer answer;
    if (HasWebErrorMarker(text)) {
        answer.Kind = AnswerKind::ServerErrorPage;
        answer.Problem = "the web cluster's server reported an error";
        return answer;
    }
    for (std::string& line : PageSpotLines(text, homeUrl)) {
        const std::chrono::sys_seconds time = PageLineTime(line, fetchedAt).value_or(fetchedAt);
        answer.Spots.push_back({std::move(line), time, std::nullopt});
    }
    return answer;
}

FeedAnswer ReadFeedAnswer(std::string_view body, FeedFormat format, const FetchContext& fetch) {
    switch (format) {
    case FeedFormat::DxSummitJson:
        return ReadDxSummitJson(body);
    case FeedFormat::HamQthCsv:
        return ReadHamQthCsv(body);
    case FeedFormat::WebPage:
        break;
    }
    return ReadWebPageAnswer(body, fetch.HomeUrl, fetch.FetchedAt);
}

} // namespace velkaro
