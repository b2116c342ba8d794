#include "info/about_details.h"

#include "velkaro/build_settings.h"

namespace velkaro {

AboutDetails BuiltInAboutDetails() {
    // Filled by position: all fields are strings, so a swapped order would still compile.
    return {ProgramVersion, ProgramDate, MakerWebPage, MakerMailLink};
}

std::string InformationText(const AboutDetails& details) {
    const std::string lineEnd = "\r\n";
    return "VELKARO  MUF Calculator" + lineEnd + "Version V" + details.ProgramVersion + "  " +
           details.ProgramDate + lineEnd + lineEnd +
           "Made by QX9ZZV for sporadic-E chasers on the VHF bands." + lineEnd + MapDataCredit;
}

} // namespace velkaro
