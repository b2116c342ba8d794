#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "propagation/cloud.h"
#include "propagation/earth.h"
#include "propagation/foes_estimate.h"

namespace velkaro {

// Midpoints this close together belong to one cloud.
inline constexpr double LinkKm = 250;

// Responsible for which Es-candidate paths form which cloud: single linkage, so a midpoint
// joins every cloud that has any midpoint within LinkKm of it (a rule by distance to the
// centre would cut a large cloud into pieces), and a cloud whose links break falls apart.
class CloudTracker {
public:
    struct Member {
        int PathId;
        UnitVector Midpoint;
    };

    struct Cloud {
        int Id = 0;
        std::vector<Member> Members;
        CloudFigures Figures;
        std::optional<CloudFigures> Announced; // as the last cloud event told it
        std::deque<FoEsSample> History;        // the estimates of the window, for the trend
    };

    // The clouds that a midpoint at position links to, by ascending id.
    std::vector<int> CloudsNear(UnitVector position) const;

    int Create(int pathId, UnitVector position);
    void Join(int cloudId, int pathId, UnitVector position);
    // Moves the members of absorbed into survivor and drops absorbed.
    void Absorb(int survivorId, int absorbedId);

    // Takes paths out. What is left of the cloud may fall apart: the largest part keeps the id,
    // the others become new clouds, whose ids are returned. An emptied cloud stays, without
    // members, until Erase.
    std::vector<int> Remove(int cloudId, const std::vector<int>& pathIds);
    void Erase(int cloudId) { clouds_.erase(cloudId); }

    Cloud* Find(int cloudId);
    const Cloud* Find(int cloudId) const;
    std::map<int, Cloud>& All() { return clouds_; }
    const std::map<int, Cloud>& All() const { return clouds_; }

private:
    std::map<int, Cloud> clouds_;
    int nextId_ = 1;
};

} // namespace velkaro
