#include "propagation/cloud_tracker.h"

#include <algorithm>

namespace velkaro {

namespace {

const double LinkCosine = CosineOfDistance(LinkKm);

bool Linked(UnitVector a, UnitVector b) {
    return Dot(a, b) >= LinkCosine;
}

} // namespace

std::vector<int> CloudTracker::CloudsNear(UnitVector position) const {
    std::vector<int> near;
    for (const auto& [id, cloud] : clouds_)
        if (std::any_of(cloud.Members.begin(), cloud.Members.end(),
                        [&](const Member& member) { return Linked(member.Midpoint, position); }))
            near.push_back(id);
    return near;
}

int CloudTracker::Create(int pathId, UnitVector position) {
    const int id = nextId_++;
    Cloud& cloud = clouds_[id];
    cloud.Id = id;
    cloud.Members.push_back({pathId, position});
    return id;
}

void CloudTracker::Join(int cloudId, int pathId, UnitVector position) {
    clouds_.at(cloudId).Members.push_back({pathId, position});
}

void CloudTracker::Absorb(int survivorId, int absorbedId) {
    Cloud& survivor = clouds_.at(survivorId);
    Cloud& absorbed = clouds_.at(absorbedId);
    survivor.Members.insert(survivor.Members.end(), absorbed.Members.begin(), absorbed.Members.end());
    clouds_.erase(absorbedId);
}

std::vector<int> CloudTracker::Remove(int cloudId, const std::vector<int>& pathIds) {
    Cloud& cloud = clouds_.at(cloudId);
    std::erase_if(cloud.Members, [&](const Member& member) {
        return std::find(pathIds.begin(), pathIds.end(), member.PathId) != pathIds.end();
    });

    // The connected parts of what is left, found by growing each from its first member.
    std::vector<std::vector<Member>> parts;
    std::vector<Member> rest = std::move(cloud.Members);
    while (!rest.empty()) {
        std::vector<Member> part = {rest.back()};
        rest.pop_back();
        for (std::size_t grown = 0; grown < part.size(); ++grown) {
            const auto linked = std::partition(rest.begin(), rest.end(), [&](const Member& member) {
                return !Linked(member.Midpoint, part[grown].Midpoint);
            });
            part.insert(part.end(), linked, rest.end());
            rest.erase(linked, rest.end());
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty()) return {};

    // Members stay in the order they joined, so the figures do not depend on how a part was found.
    const auto byPathId = [](const Member& a, const Member& b) { return a.PathId < b.PathId; };
    for (auto& part : parts)
        std::sort(part.begin(), part.end(), byPathId);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return a.size() != b.size() ? a.size() > b.size() : a.front().PathId < b.front().PathId;
    });
    cloud.Members = std::move(parts.front());
    std::vector<int> splitOff;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const int id = nextId_++;
        Cloud& piece = clouds_[id];
        piece.Id = id;
        piece.Members = std::move(parts[i]);
        piece.History = clouds_.at(cloudId).History;
        splitOff.push_back(id);
    }
    return splitOff;
}

CloudTracker::Cloud* CloudTracker::Find(int cloudId) {
    const auto it = clouds_.find(cloudId);
    return it == clouds_.end() ? nullptr : &it->second;
}

const CloudTracker::Cloud* CloudTracker::Find(int cloudId) const {
    const auto it = clouds_.find(cloudId);
    return it == clouds_.end() ? nullptr : &it->second;
}

} // namespace velkaro
