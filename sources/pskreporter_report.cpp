#include "sources/pskreporter_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "analysis/geometry.h"
#include "analysis/locator.h"
#include "analysis/text.h"
#include "sources/cluster_spot_line.h"

// JSON is read with Qt's QJsonDocument: sources/ links QtCore anyway, and it copes with every
// escape and number form the feed may send, where a parser of our own would be one more thing
// to get right.
namespace velkaro {

namespace {

// The largest frequency whose kHz text ("9999999.9") still fits the frequency column.
constexpr std::size_t MaxKHzChars = 9;

bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

std::string KHzText(double frequencyHz) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", frequencyHz / 1000.0);
    return text;
}

// Reads the fields of one object, remembering the first thing wrong with them.
class FieldReader {
public:
    explicit FieldReader(const QJsonObject& object) : object_(object) {}

    const std::string& Rejection() const { return rejection_; }

    std::optional<std::string> Text(const char* name, bool required) {
        const QJsonValue value = object_.value(QLatin1String(name));
        if (value.isUndefined()) {
            if (required) Reject(name, "is missing");
            return std::nullopt;
        }
        if (!value.isString()) {
            Reject(name, "is not text");
            return std::nullopt;
        }
        return value.toString().toStdString();
    }

    // A number from low to high (bounds included).
    std::optional<double> Number(const char* name, bool required, double low, double high) {
        const QJsonValue value = object_.value(QLatin1String(name));
        if (value.isUndefined()) {
            if (required) Reject(name, "is missing");
            return std::nullopt;
        }
        if (!value.isDouble()) {
            Reject(name, "is not a number");
            return std::nullopt;
        }
        const double number = value.toDouble();
        if (!(number >= low && number <= high)) {
            Reject(name, "is out of range");
            return std::nullopt;
        }
        return number;
    }

    // A call sign or mode: printable ASCII without blanks, so that it cannot break the columns.
    std::optional<std::string> PlainText(const char* name, bool required) {
        std::optional<std::string> text = Text(name, required);
        if (text && ((required && text->empty()) || !IsPlainText(*text))) {
            Reject(name, "is not a call sign or mode");
            return std::nullopt;
        }
        return text;
    }

    void Reject(const char* name, const char* what) {
        if (rejection_.empty()) rejection_ = std::string("field '") + name + "' " + what;
    }

private:
    const QJsonObject& object_;
    std::string rejection_;
};

std::optional<int> AsInt(const std::optional<double>& number) {
    if (!number) return std::nullopt;
    return static_cast<int>(std::lround(*number));
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

std::string HoursMinutes(std::int64_t unixTime) {
    const std::int64_t secondOfDay = unixTime % 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay % 3600 / 60));
    return text;
}

} // namespace

ReportParse ParsePskReport(std::string_view payload) {
    if (payload.size() > MaxReportBytes)
        return {std::nullopt, "longer than " + std::to_string(MaxReportBytes) + " bytes"};
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(payload.data(), static_cast<qsizetype>(payload.size())), &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, "not JSON (" + error.errorString().toStdString() + ")"};
    if (!document.isObject()) return {std::nullopt, "not a JSON object"};

    const QJsonObject object = document.object();
    FieldReader fields(object);
    PskReport report;
    // Required first, so the reason names what matters most.
    const auto senderCall = fields.PlainText("sc", true);
    const auto receiverCall = fields.PlainText("rc", true);
    const auto frequency = fields.Number("f", true, 0, 1e12);
    const auto time = fields.Number("t", true, 0, 32503680000.0); // up to the year 3000
    const auto sequence = fields.Number("sq", false, 0, 9007199254740992.0);
    const auto mode = fields.PlainText("md", false);
    const auto reportDb = fields.Number("rp", false, -999, 999);
    const auto senderLocator = fields.Text("sl", false);
    const auto receiverLocator = fields.Text("rl", false);
    const auto senderCountry = fields.Number("sa", false, 0, 99999);
    const auto receiverCountry = fields.Number("ra", false, 0, 99999);
    const auto band = fields.Text("b", false);
    if (frequency) {
        const std::string kHz = KHzText(*frequency);
        if (kHz == "0.0" || kHz.size() > MaxKHzChars) fields.Reject("f", "is out of range");
    }
    if (!fields.Rejection().empty()) return {std::nullopt, fields.Rejection()};

    report.SenderCall = *senderCall;
    report.ReceiverCall = *receiverCall;
    report.FrequencyHz = *frequency;
    report.UnixTime = static_cast<std::int64_t>(std::floor(*time));
    report.Sequence = sequence ? static_cast<std::int64_t>(*sequence) : 0;
    report.Mode = mode.value_or("");
    report.ReportDb = AsInt(reportDb);
    report.SenderLocator = senderLocator.value_or("");
    report.ReceiverLocator = receiverLocator.value_or("");
    report.SenderCountry = AsInt(senderCountry);
    report.ReceiverCountry = AsInt(receiverCountry);
    report.Band = band.value_or("");
    return {std::move(report), {}};
}

std::string PskTopicForBand(std::string_view band) {
    return "pskr/filter/v2/" + std::string(band) + "/#";
}

std::optional<std::vector<std::string>> PskTopicsForBands(const std::vector<std::string>& bands) {
    std::vector<std::string> topics;
    for (const std::string& band : bands) {
        if (band.empty() || band.find_first_of("/+#") != std::string::npos) return std::nullopt;
        std::string topic = PskTopicForBand(band);
        if (std::find(topics.begin(), topics.end(), topic) == topics.end())
            topics.push_back(std::move(topic));
    }
    if (topics.empty()) return std::nullopt;
    return topics;
}

std::string SpotLocator(std::string_view locator) {
    const std::string upper = AsciiUpper(locator.substr(0, 6));
    if (upper.size() == 6 && !IsLocatorInvalid(upper)) return upper;
    if (upper.size() >= 4 && !IsLocatorInvalid(upper.substr(0, 4))) return upper.substr(0, 4);
    return {};
}

bool IsOneEsHop(const PskReport& report) {
    const std::string receiver = SpotLocator(report.ReceiverLocator);
    const std::string sender = SpotLocator(report.SenderLocator);
    if (receiver.empty() || sender.empty()) return false;
    const double mhz = report.FrequencyHz / 1e6;
    if (mhz < EsLowestMHz || mhz > EsHighestMHz) return false;
    // A square without its sub-square stands for the sub-square next to its centre.
    const auto centre = [](const std::string& locator) {
        return LocatorToLatLon(locator.size() == 4 ? locator + "??" : locator).Centre;
    };
    const double km = CentralAngle(centre(receiver), centre(sender)) * EarthRadiusKm;
    return km >= EsShortestHopKm && km <= EsLongestHopKm;
}

std::string PskComment(const PskReport& report, int count) {
    const std::string receiver = SpotLocator(report.ReceiverLocator);
    const std::string sender = SpotLocator(report.SenderLocator);
    std::vector<std::string> words;
    if (IsOneEsHop(report)) {
        words.push_back(receiver + "<ES>" + sender);
    } else {
        for (const std::string* locator : {&receiver, &sender})
            if (!locator->empty()) words.push_back(*locator);
    }
    if (!report.Mode.empty()) words.push_back(report.Mode);
    if (report.ReportDb) words.push_back(std::to_string(*report.ReportDb) + "dB");

    const std::string countText = count > 1 ? "x" + std::to_string(count) : "";
    const auto length = [&] {
        const std::size_t text = Joined(words).size();
        return text + countText.size() + (text > 0 && !countText.empty() ? 1 : 0);
    };
    while (words.size() > 1 && length() > SpotCommentWidth)
        words.pop_back();
    std::string comment = Joined(words);
    const std::size_t room = SpotCommentWidth - countText.size() - (countText.empty() ? 0 : 1);
    if (comment.size() > room) comment.resize(room);
    if (!countText.empty()) comment += (comment.empty() ? "" : " ") + countText;
    return comment;
}

std::string PskSpotLine(const PskReport& report, int count) {
    const std::string kHz = KHzText(report.FrequencyHz);
    const std::string comment = PskComment(report, count);
    const std::string time = HoursMinutes(report.UnixTime);
    return ClusterSpotLine({report.ReceiverCall, kHz, report.SenderCall, comment, time});
}

} // namespace velkaro
