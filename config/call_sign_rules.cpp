#include "config/call_sign_rules.h"

#include <string>

#include "analysis/text.h"

namespace velkaro {

bool IsMakerCode(std::string_view upperCall, std::string_view makerCallCode) {
    return !makerCallCode.empty() && upperCall == makerCallCode;
}

bool IsRefusedCall(std::string_view call, std::string_view preset) {
    const std::string upper = AsciiUpper(call);
    return upper == AsciiUpper(preset) || upper == "NOCALL" || upper == "ZZV" || CharCount(call) < 3;
}

bool ClaimsMakerCall(std::string_view upperCall) {
    return upperCall.find(MakerCallSign) != std::string_view::npos;
}

} // namespace velkaro
