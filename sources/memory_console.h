#pragma once

#include <string>

#include "display/memory_label.h"
#include "sources/console_view.h"

namespace velkaro {

// The console held in memory, for tests and headless use.
class MemoryConsole : public ConsoleView {
public:
    void SetConnectionFields(std::string_view host, std::string_view port, std::string_view call) override {
        Host = host;
        Port = port;
        Call = call;
    }
    void PrepareMinimised() override { Minimised = true; }
    LabelView& StateLabel() override { return State; }
    void AppendReceivedText(std::string_view text) override { ReceivedText += text; }
    void SetSpotCount(std::int64_t count) override { SpotCount = std::to_string(count); }

    std::string Host;
    std::string Port;
    std::string Call;
    bool Minimised = false;
    MemoryLabel State;
    std::string ReceivedText;
    std::string SpotCount; // as shown: empty until the first spot
};

} // namespace velkaro
