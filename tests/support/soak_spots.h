#pragma once

#include <cstdio>
#include <string>

#include "tests/support/cluster_lines.h"

namespace velkaro::testing {

// The mark of spot n in its comment, so that a line in a pane tells which spot it shows.
inline std::string SpotMark(int n) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "#%07d", n);
    return mark;
}

// Spot n of a soak run, with its CR LF. Four in five are sporadic-E spots on 2 m, which go to
// every tab and take the whole analysis (one of them with a midpoint near enough for the far
// point); the fifth is a short-wave spot for the "All" tab alone.
inline std::string SoakSpot(int n) {
    const std::string mark = SpotMark(n);
    const double kHz = 144100.0 + (n % 300);
    switch (n % 5) {
    case 0:
        return ClusterSpot("QX1AA", kHz, "QZ2BB", "JN58KH<ES>IM78AB " + mark, "1246Z") + "\r\n";
    case 1:
        return ClusterSpot("QX3CC", kHz, "QZ4DD", "JO62QM<ES>JN03 " + mark, "1247Z") + "\r\n";
    case 2:
        return ClusterSpot("QX5EE", kHz, "QZ6FF", "IO91VL<ES>JN11CK " + mark, "1248Z") + "\r\n";
    case 3:
        return ClusterSpot("QX7GG", kHz, "QZ8HH", "KP20<ES>JO40AA " + mark, "1249Z") + "\r\n";
    default:
        return ClusterSpot("QX9II", 14074.0, "QZ0JJ", "FT8 " + mark, "1250Z") + "\r\n";
    }
}

// Spots first to last, joined as one stream.
inline std::string SoakSpots(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n)
        text += SoakSpot(n);
    return text;
}

} // namespace velkaro::testing

namespace velkaro::testing {

// Line n of a soak web page as the web cluster lays it out (call, frequency, DX call,
// comment, time in fixed columns), with "<" and ">" written as the page writes them.
inline std::string WebSoakLine(int n) {
    char line[200];
    std::snprintf(line, sizeof line, "%-11.11s %10.1f %-12.12s %-34.34s %-4.4s", "QX1AA", 144100.0 + n % 300,
                  "QZ2BB", (SpotMark(n) + " JN58KH<ES>IM78AB").c_str(), "1246");
    std::string encoded;
    for (const char c : std::string(line))
        encoded += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return encoded + "<br>\n";
}

// A web cluster page holding lines first to last.
inline std::string WebSoakPage(int first, int last) {
    std::string page = "<html><body><pre>";
    for (int n = first; n <= last; ++n)
        page += WebSoakLine(n);
    return page + "</pre></body></html>\n";
}

} // namespace velkaro::testing
