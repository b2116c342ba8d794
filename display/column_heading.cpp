#include "display/column_heading.h"

namespace velkaro {

namespace {

// Telnet lines right-align the frequency so that it ends in the 18th character; the Es
// columns follow the 75 characters of the line.
constexpr std::string_view TelnetHeading =
    "Spotter        kHz  DX           Comment                        UTC      "
    "MUF @ square     FOT           far  AZ     EL";

// Web lines start every field at its column; the Es columns follow the time.
constexpr std::string_view WebHeading =
    "Spotter     kHz        DX           Comment                            UTC       MUF @ square"
    "     FOT           far  AZ     EL";

} // namespace

std::string_view ColumnHeading(const ColumnTable& columns) {
    return &columns == &WebColumns ? WebHeading : TelnetHeading;
}

} // namespace velkaro
