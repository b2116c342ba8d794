#pragma once

#include <chrono>
#include <cstddef>

#include <QByteArray>

// The same generated spots as the feeds and the old page answer with them, newest first.
namespace velkaro {

// The time the answers' spots lead up to: they are a minute apart, the newest just before.
inline constexpr std::chrono::sys_seconds FeedAnswersFetchedAt{
    std::chrono::sys_days{std::chrono::year(2024) / std::chrono::June / 15} + std::chrono::hours(13)};

// DX Summit's JSON: an array of spot objects with ids, spotters entered on the web ("-@").
QByteArray DxSummitJsonAnswer(std::size_t spots);
// The old web cluster page of the same spots, in its columns inside markup.
QByteArray OldPageAnswer(std::size_t spots);

} // namespace velkaro
