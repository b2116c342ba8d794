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

// The four lines of the About window's text, separated by CR LF.
std::string InformationText(const AboutDetails& details);

} // namespace velkaro
