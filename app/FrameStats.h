// FrameStats: what --stats prints at the end of a run: how many frames ran, the mean, 95th
// percentile and worst time of each part of a frame, and the peak resident memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Durations of one part of the frame. Kept as counts in buckets 1 % wide (from 1 us to 100 s),
// so a run of any length takes the same memory; the 95th percentile is exact to within 1 %,
// the mean and the worst are exact.
class FrameTimes {
public:
    static constexpr int kBuckets = 1852;  // ln(1e8) / ln(1.01): 1 us .. 100 s

    void Add(double seconds);
    int64_t count() const { return count_; }
    double mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }
    double worst() const { return worst_; }
    // The time that 95 % of the samples do not exceed (the upper edge of its bucket, never more
    // than the worst); 0 without samples.
    double p95() const { return Percentile(0.95); }
    double Percentile(double fraction) const;

private:
    std::array<int64_t, kBuckets> buckets_{};
    int64_t count_ = 0;
    double sum_ = 0, worst_ = 0;
};

struct FrameStats {
    int frames = 0;
    FrameTimes step;     // the engine step without its drawing
    FrameTimes draw;     // the frames drawn: preparing and submitting the picture
    FrameTimes present;  // a window only: showing the picture
    FrameTimes frame;    // all of it, without the wait for the next frame in a window
    bool windowed = false;
};

// Peak resident memory of this process in bytes (0 when the system does not say).
uint64_t PeakResidentBytes();

// The report printed at the end of a run, one part a line.
std::string FormatStats(const FrameStats& stats, uint64_t peakResidentBytes);
