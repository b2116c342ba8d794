#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The answers of the web spot feeds, read into lines of the web cluster page. Each reader
// takes the answer as it came (bytes: UTF-8 where valid, else Windows-1252, as DecodeBytes
// reads them) and tells a bad answer in its result, never by throwing.
namespace velkaro {

// The status line's text for an answer that is not a spot list.
inline constexpr std::string_view NotASpotListNotice =
    "The spot feed answered with something that is not a spot list";

enum class FeedFormat {
    DxSummitJson, // a JSON array of spot objects
    HamQthCsv,    // one spot a line, fields separated by '^'
    WebPage,      // the old page of fixed-column lines in markup
};

// The format an answer is in, from its first characters: a JSON array (or object, which
// then reads as no spot list), a first line with '^' in it that is no markup, else the page.
FeedFormat DetectFeedFormat(std::string_view body);

// One spot of a feed.
struct FeedSpot {
    std::string WebLine;                // as the page had it: for DecodeWebLine and the web columns
    std::chrono::sys_seconds TimeUtc{}; // when it was spotted
    std::optional<std::int64_t> Id;     // the feed's number for the spot, where it has one
};

enum class AnswerKind {
    SpotList,        // Spots holds what it listed (possibly nothing)
    NotASpotList,    // malformed, cut short, of the wrong shape: keep what is shown
    ServerErrorPage, // the old page's server reported an error of its own
};

struct FeedAnswer {
    AnswerKind Kind = AnswerKind::SpotList;
    std::vector<FeedSpot> Spots; // newest first
    // Records of a spot list that could not be read as a spot, and were left out.
    std::size_t SkippedRecords = 0;
    // What was wrong with an answer that is not a spot list, for the console.
    std::string Problem;
};

// A DX Summit answer: an array of objects with id, de_call, dx_call, info (a text, null or
// missing), frequency (kHz) and time ("YYYY-MM-DDTHH:MM:SS", UTC). A spotter's "-@" (a spot
// entered on the web) is dropped. Sorted by id, highest first.
FeedAnswer ReadDxSummitJson(std::string_view body);

// A HamQTH answer: spotter, frequency (kHz), DX call, comment, time "HHMM YYYY-MM-DD", LoTW,
// eQSL, continent, band, country, DXCC number, separated by '^'. A '^' in the comment adds
// fields, so the fields are counted from both ends. Sorted by time, newest first, spots of
// the same minute in the answer's order.
FeedAnswer ReadHamQthCsv(std::string_view body);

// The old web cluster page: its lines as the extraction cuts them (markup and the redirect
// to homeUrl removed), in page order, each dated by the day of fetchedAt: the latest time
// with its HHMM that is at most ten minutes after fetchedAt (clocks differ). A line without
// a time (a blank line, the page's own text) carries fetchedAt.
FeedAnswer ReadWebPageAnswer(std::string_view page, std::string_view homeUrl,
                             std::chrono::sys_seconds fetchedAt);

// What the page reader needs of the fetch; the feeds date their spots themselves.
struct FetchContext {
    std::string HomeUrl; // "http://" and the host (and port) asked: the old page's redirect names it
    std::chrono::sys_seconds FetchedAt{};
};

FeedAnswer ReadFeedAnswer(std::string_view body, FeedFormat format, const FetchContext& fetch);

} // namespace velkaro
