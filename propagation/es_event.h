#pragma once

#include <chrono>
#include <string_view>
#include <variant>

#include "propagation/cloud.h"
#include "propagation/own_view.h"

namespace velkaro {

enum class CloudEventState { New, Update, Gone };

// A cloud appeared, changed noticeably (NeedsUpdate) or ran out of paths. Gone carries the
// figures it had last.
struct CloudEvent {
    std::chrono::sys_seconds Time;
    CloudEventState State;
    CloudFigures Cloud;
};

enum class AlertEventState { Early, Confirmed, End };

// An alert of one band through one cloud was raised, confirmed or ended; with the cloud and the
// own station's view of it at that moment.
struct AlertEvent {
    std::chrono::sys_seconds Time;
    AlertEventState State;
    int BandMHz;
    CloudFigures Cloud;
    OwnView View;
};

// Time is the arrival time of the spot that caused the event, or the moment a path or an
// alert's hold ran out.
using EsEvent = std::variant<CloudEvent, AlertEvent>;

std::string_view StateName(CloudEventState state);
std::string_view StateName(AlertEventState state);

} // namespace velkaro
