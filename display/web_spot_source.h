#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velkaro {

// Responsible for the spot lines of the web cluster page: fetches the page and extracts
// its lines, or finds that it brought nothing new (failed fetch, error page, same page).
class WebSpotSource {
public:
    virtual ~WebSpotSource() = default;
    // Starts fetching and extracting; done is called once when finished, from the event
    // loop or at once. Never called after CancelExtraction.
    virtual void ExtractWebSpotLines(std::function<void()> done) = 0;
    virtual void CancelExtraction() = 0;
    // True when the last extraction brought nothing to show.
    virtual bool WebNothingNew() const = 0;
    // The lines of the last page that was new, in page order.
    virtual const std::vector<std::string>& WebLines() const = 0;
};

} // namespace velkaro
