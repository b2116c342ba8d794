#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analysis/fields.h"
#include "analysis/locator.h"
#include "analysis/spot.h"

namespace velkaro {

// Responsible for the current spot: analyses one line at a time into it. Fields the
// line does not rewrite (the Es results of spots with fewer than two locators) keep the
// values of the last spot for which the Es path was computed.
class SpotAnalyser {
public:
    // Told when a two-locator spot cannot be computed because the own locator is invalid.
    using OwnLocatorInvalidHandler = std::function<void(std::string_view ownLocator)>;

    SpotAnalyser(const ColumnTable& columns, std::string ownLocator, OwnLocatorInvalidHandler onInvalid = {});

    // The layout of the lines to come: WebColumns or TelnetColumns.
    void SetColumns(const ColumnTable& columns) { columns_ = &columns; }
    const ColumnTable& ActiveColumns() const { return *columns_; }

    void SetOwnLocator(std::string ownLocator) { ownLocator_ = std::move(ownLocator); }
    const std::string& OwnLocator() const { return ownLocator_; }

    // Returns true when the Es path was computed for this line.
    bool AnalyseSpotLine(std::string_view line);

    const Spot& CurrentSpot() const { return spot_; }
    Spot& CurrentSpot() { return spot_; }

private:
    const ColumnTable* columns_;
    std::string ownLocator_;
    OwnLocatorInvalidHandler onInvalid_;
    Spot spot_;
    LocatorsFound found_; // kept so that its strings keep their room
};

} // namespace velkaro
