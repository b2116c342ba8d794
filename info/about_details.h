#pragma once

#include <string>

namespace velkaro {

inline constexpr char AboutCaption[] = "VELKARO by QX9ZZV";

// What the About window shows.
struct AboutDetails {
    std::string ProgramVersion;
    std::string ProgramDate;
    std::string WebPage;     // an https address
    std::string MailAddress; // a "mailto:" address
};

// This program's version and date and the build's links.
AboutDetails BuiltInAboutDetails();

// Where the map's coastlines come from, and under which terms.
inline constexpr char MapDataCredit[] =
    "Map coastlines: Micro World Data Bank II (public domain), from Debian's marble-qt-data (LGPL-2.1+).";

// The lines of the About window's text, separated by CR LF: name, version and date, an empty
// line, the maker's notice and the map data's credit.
std::string InformationText(const AboutDetails& details);

} // namespace velkaro
