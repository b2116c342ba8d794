#pragma once

#include <string>
#include <vector>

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

} // namespace velkaro
