#include <gtest/gtest.h>

#include "propagation/es_candidate.h"
#include "propagation/obliquity.h"

namespace velkaro {
namespace {

const char* Name(PathKind kind) {
    switch (kind) {
    case PathKind::EsCandidate:
        return "EsCandidate";
    case PathKind::NeedsCorroboration:
        return "NeedsCorroboration";
    case PathKind::DoubleHop:
        return "DoubleHop";
    case PathKind::NotEs:
        return "NotEs";
    }
    return "?";
}

TEST(EsCandidate, RulesByModeBandLengthAndSquares) {
    // JO40AA-IM78AB is 1,732 km, JO40AA-JN47MM 287 km (squares apart), JO40AA-IL18AB 3,284 km;
    // JO41XX touches JO40, JO40XX is the same square.
    const struct {
        double MHz;
        const char* Locator1;
        const char* Locator2;
        const char* Mode;
        PathKind Kind;
    } cases[] = {
        {50.313, "JO40AA", "IM78AB", "ES", PathKind::EsCandidate},
        {50.313, "JO40AA", "IM78AB", "??", PathKind::EsCandidate},
        {50.313, "JO40AA", "IM78AB", "MUF", PathKind::EsCandidate},
        {70.154, "JO40AA", "IM78AB", "??", PathKind::EsCandidate},
        {144.174, "JO40AA", "IM78AB", "??", PathKind::NeedsCorroboration},
        {144.174, "JO40AA", "IM78AB", "ES", PathKind::EsCandidate},
        {28.074, "JO40AA", "IM78AB", "??", PathKind::NotEs},
        {28.074, "JO40AA", "IM78AB", "ES", PathKind::EsCandidate},
        {50.313, "JO40AA", "IM78AB", "MS", PathKind::NotEs},
        {144.174, "JO40AA", "IM78AB", "TR", PathKind::NotEs},
        {144.120, "JO40AA", "IM78AB", "EME", PathKind::NotEs},
        {144.300, "JO40AA", "IM78AB", "SAT", PathKind::NotEs},
        {50.313, "JO40AA", "JO40XX", "ES", PathKind::NotEs},
        {50.313, "JO40AA", "JO41XX", "ES", PathKind::NotEs},
        {50.313, "JO40AA", "JN47MM", "??", PathKind::NotEs},
        {50.313, "JO40AA", "JN47MM", "ES", PathKind::EsCandidate},
        {144.174, "JO40AA", "JN47MM", "??", PathKind::NotEs},
        {50.313, "JO40AA", "IL18AB", "ES", PathKind::DoubleHop},
        {50.313, "JO40AA", "IL18AB", "??", PathKind::DoubleHop},
        {28.074, "JO40AA", "IL18AB", "??", PathKind::NotEs},
        {28.074, "JO40AA", "IL18AB", "ES", PathKind::DoubleHop},
        {50.313, "JO40AA", "IL18AB", "MS", PathKind::NotEs},
    };
    for (const auto& c : cases) {
        const auto path = MakePath({"DL1AA", "EA7BB", c.MHz, c.Locator1, c.Locator2, c.Mode, {}});
        ASSERT_TRUE(path) << c.Locator1 << " " << c.Locator2;
        EXPECT_STREQ(Name(ClassifyPath(*path)), Name(c.Kind))
            << c.MHz << " MHz " << c.Locator1 << "-" << c.Locator2 << " " << c.Mode;
    }
}

TEST(EsCandidate, OnlyTwoLocatorsOnABandMakeAPath) {
    EXPECT_FALSE(MakePath({"DL1AA", "EA7BB", 50.313, "JO40AA", "", "ES", {}}));
    EXPECT_FALSE(MakePath({"DL1AA", "EA7BB", 14.074, "JO40AA", "IM78AB", "??", {}}));
    EXPECT_FALSE(MakePath({"DL1AA", "EA7BB", 432.2, "JO40AA", "IM78AB", "??", {}}));
    // A square given alone reads as its sub-square LL.
    const auto square = MakePath({"DL1AA", "EA7BB", 50.313, "JO40??", "IM78LL", "ES", {}});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Locator1, "JO40LL");
    EXPECT_NEAR(square->FoEsBoundMHz, 50.313 / SecPhi(square->LengthKm), 1e-9);
}

TEST(EsCandidate, NeighbouringSquaresIncludeCornersAndTheDateLine) {
    const struct {
        const char* A;
        const char* B;
        bool Neighbours;
    } cases[] = {
        {"JO40AA", "JO40XX", true},  {"JO40AA", "JO51AA", true},  {"JO40AA", "JN39XX", true},
        {"JO40AA", "JO60AA", false}, {"JO40AA", "JN48AA", false}, {"JO09AA", "JP00AA", true},
        {"AA00AA", "RA90AA", true},  {"AA00AA", "RA80AA", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameOrNeighbouringSquare(c.A, c.B), c.Neighbours) << c.A << " " << c.B;
}

} // namespace
} // namespace velkaro
