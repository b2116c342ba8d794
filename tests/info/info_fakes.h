#pragma once

#include <string>
#include <vector>

#include "display/tick_timer.h"
#include "info/update_switch.h"
#include "info/url_opener.h"

namespace velkaro {

// Records the addresses it is asked to open; opening fails when told to.
class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        Opened.push_back(url);
        return Succeeds;
    }
    bool Succeeds = true;
    std::vector<std::string> Opened;
};

class RecordingUpdateSwitch : public UpdateSwitchWriter {
public:
    void WriteUpdateSwitch(std::string_view value) override { Written.emplace_back(value); }
    std::vector<std::string> Written;
};

class FakeTickTimer : public TickTimer {
public:
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }

private:
    bool enabled_ = false;
};

} // namespace velkaro
