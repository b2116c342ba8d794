#pragma once

#include <cstdint>
#include <string_view>

#include "display/label_view.h"

namespace velkaro {

// The telnet console window as the telnet source writes it: the fields of the current
// connection, the connection label, the raw text received and the number of spot lines.
class ConsoleView {
public:
    virtual ~ConsoleView() = default;
    // Host, port and call sign of the connection being made (shown only).
    virtual void SetConnectionFields(std::string_view host, std::string_view port, std::string_view call) = 0;
    // Puts the window in the minimised state without making it visible.
    virtual void PrepareMinimised() = 0;
    virtual LabelView& StateLabel() = 0;
    // Appends received text as it came, in the normal colour.
    virtual void AppendReceivedText(std::string_view text) = 0;
    virtual void SetSpotCount(std::int64_t count) = 0;
};

} // namespace velkaro
