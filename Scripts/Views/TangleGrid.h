// TangleGrid: a flat uniform grid over the x-z plane of the rope particles and posts of a level,
// so the tangle test looks only at the neighbouring cells instead of at every pair.
#pragma once

#include <cstdint>
#include <vector>

// Answers exactly what the plain rule answers: a point touches when, for some entry,
// sqrt((x1 - x2)² + (z1 - z2)²) <= radius in float arithmetic (boundary included); heights are
// never looked at. The grid is a value: fill it, Build it, query it; refill it when the positions
// change or a rope comes in, take a rope that leaves out with RemoveOwner. Non-finite points are
// left out (they touch nothing). Radii are world units, finite and >= 0 (a negative radius
// touches nothing). The cells of particles and of posts number at most 4 × entries + 64 each,
// however far apart the entries lie, so positions from data cannot make the grid large.
class TangleGrid {
public:
    // The largest squared distance d2 (float) with sqrt(d2) <= radius, so that `d2 <= reach`
    // gives the same answer as the square-root test for every float d2. -1 for a negative or NaN
    // radius.
    static float SquaredReach(float radius);

    // Empties the grid (capacity is kept, so a rebuild per pass does not allocate).
    void Clear();
    // A particle of rope `owner` (>= 0, any numbering the caller likes) at (x, z).
    void AddParticle(int owner, float x, float z);
    // A fixed post at (x, z).
    void AddPost(float x, float z);
    // Sorts the entries into cells. particleRadius and postRadius are the largest radii the queries
    // will use against particles and posts (the cells are made a little larger than these).
    void Build(float particleRadius, float postRadius);
    // Takes every particle of `owner` out of the built grid until the next Build: cheaper than
    // refilling and rebuilding when one rope leaves and the others have not moved.
    void RemoveOwner(int owner);

    // True when (x, z) lies within `particleRadius` of a particle whose owner is not
    // `excludeOwner`. particleRadius must not exceed the radius given to Build.
    bool TouchesParticle(float x, float z, int excludeOwner, float particleRadius) const;
    // True when (x, z) lies within `postRadius` of a post (at most the radius given to Build).
    bool TouchesPost(float x, float z, float postRadius) const;
    // The whole test of one rope: does any of its points touch another owner's particle within
    // particleRadius or a post within postRadius. xz holds x0, z0, x1, z1, ...
    bool AnyTouch(const float* xz, int pointCount, int owner, float particleRadius,
                  float postRadius) const;

    float particleCellSize() const { return particles_.cell; }
    int particleCount() const {
        return static_cast<int>(particles_.sorted.size()) - removedParticles_;
    }
    int postCount() const { return static_cast<int>(posts_.sorted.size()); }

private:
    struct Entry {
        float x;
        float z;
        int owner;
    };
    struct Layer {
        std::vector<Entry> staged;
        std::vector<Entry> sorted;
        std::vector<uint32_t> start;  // cells + 1 offsets into sorted
        float cell = 1.0f;
        float minX = 0.0f;
        float minZ = 0.0f;
        int nx = 0;
        int nz = 0;

        void Build(float radius);
        // Calls visit(entry) over the 3 x 3 cells around (x, z) until it returns true.
        template <class Visit>
        bool Around(float x, float z, Visit&& visit) const;
    };

    Layer particles_;
    Layer posts_;
    int removedParticles_ = 0;
};
