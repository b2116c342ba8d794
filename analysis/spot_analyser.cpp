#include "analysis/spot_analyser.h"

#include "analysis/es_path.h"
#include "analysis/locator.h"
#include "analysis/mode_tag.h"

namespace velkaro {

SpotAnalyser::SpotAnalyser(const ColumnTable& columns, std::string ownLocator,
                           OwnLocatorInvalidHandler onInvalid)
    : columns_(&columns), ownLocator_(std::move(ownLocator)), onInvalid_(std::move(onInvalid)) {}

bool SpotAnalyser::AnalyseSpotLine(std::string_view line) {
    ExtractFields(line, *columns_, spot_);
    FindLocators(spot_.Comment, found_);
    spot_.RestText.assign(found_.RestText);
    spot_.Locator1.assign(found_.Locator1);
    spot_.Locator2.assign(found_.Locator2);
    spot_.Mode = RecogniseMode(spot_.RestText, spot_.Locator1, spot_.Locator2);
    if (spot_.Locator2.empty()) return false;

    const auto path = ComputeEsPath(spot_.Locator1, spot_.Locator2, spot_.FrequencyMHz, ownLocator_);
    if (!path) {
        if (onInvalid_) onInvalid_(ownLocator_);
        return false;
    }
    spot_.Locator1 = path->Locator1;
    spot_.Locator2 = path->Locator2;
    spot_.MidLocator = path->MidLocator;
    spot_.FarLocator = path->FarLocator;
    spot_.Azimuth = path->Azimuth;
    spot_.Elevation = path->Elevation;
    spot_.OwnMidDistance = path->OwnMidDistance;
    spot_.CriticalFrequency = path->CriticalFrequency;
    spot_.Muf = path->Muf;
    spot_.Fot = path->Fot;
    return true;
}

} // namespace velkaro
