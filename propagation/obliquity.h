#pragma once

// The secant law of a one-hop sporadic-E path: a layer that reflects foEs at vertical incidence
// reflects f = foEs · sec φ on a path whose ray meets it at the incidence angle φ.
// Distances in km along the ground, frequencies in MHz, angles in degrees.
namespace velkaro {

inline constexpr double EsLayerHeightKm = 110.0;
inline constexpr double MeanEarthRadiusKm = 6371.0;

// sec φ(L) with φ = atan(sin(θ/2) / (1 + h/R − cos(θ/2))) and θ = L/R: 1 overhead, about 5.45
// for the longest hop.
double SecPhi(double pathKm);

// The longest one-hop path: both rays leave the ground at 0° elevation (about 2,350 km).
double MaxOneHopKm();

// What a path of pathKm heard on frequencyMHz proves about the layer: foEs is at least this.
double FoEsLowerBoundMHz(double frequencyMHz, double pathKm);

// The elevation under which a station sees the layer above a point groundKm away; below 0 when
// that point lies beyond half the longest hop.
double ElevationToLayer(double groundKm);

} // namespace velkaro
