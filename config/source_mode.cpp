#include "config/source_mode.h"

#include "analysis/text.h"

namespace velkaro {

SourceMode SourceModeForCall(std::string_view call) {
    const std::string upper = AsciiUpper(call);
    if (upper == "!NOCALL!") return SourceMode::Web;
    if (upper == "!FILE!") return SourceMode::File;
    return SourceMode::Telnet;
}

bool IsReservedCall(std::string_view call) {
    return SourceModeForCall(call) != SourceMode::Telnet;
}

SourceMode WithPskReporter(SourceMode mode, bool usePskReporter) {
    return usePskReporter && mode != SourceMode::File ? SourceMode::PskReporter : mode;
}

} // namespace velkaro
