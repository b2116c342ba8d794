#pragma once

#include <string_view>

#include "propagation/path.h"

namespace velkaro {

// An untagged 2 m path is corroborated by a cloud next to it whose foEs, from its other paths,
// is at least this share of what the path would prove.
inline constexpr double CorroborationShare = 0.6;

// Untagged paths shorter than this are taken for tropospheric contacts.
inline constexpr double MinUntaggedEsKm = 400;

// Which paths count as sporadic-E (in this order):
// - tagged MS, TR, EME or SAT: not Es;
// - both ends in the same or neighbouring squares: a local contact, not Es;
// - longer than one hop: a double hop when tagged ES or untagged on 50 MHz and up, else not Es;
// - tagged ES: a candidate;
// - untagged on 50 and 70 MHz between MinUntaggedEsKm and one hop: a candidate;
// - untagged on 144 MHz in that range: only once a cloud next to it corroborates it
//   (NeedsCorroboration; see CorroborationShare), since meteor scatter and tropo look the same;
// - anything else (untagged below 50 MHz or shorter than MinUntaggedEsKm): not Es.
// "MUF" reports count as untagged.
PathKind ClassifyPath(const Path& path);

// Two locators in the same four-character square or in squares that touch, corners included.
bool SameOrNeighbouringSquare(std::string_view locator1, std::string_view locator2);

} // namespace velkaro
