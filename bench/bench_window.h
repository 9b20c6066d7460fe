#ifndef KOEVRA_BENCH_BENCH_WINDOW_H
#define KOEVRA_BENCH_BENCH_WINDOW_H

// What the benchmarks of the real main window share: the window, the sound
// they read, and the read of a file to its first picture.

#include <string>

#include <benchmark/benchmark.h>

class MyFrame;

namespace koevra_bench {

// The rate of every sound the benchmarks make.
constexpr int kRate = 44100;

// Writes a voiced tone with a gliding pitch over the longest sound as a WAV
// file.
void writeLongestSound(const std::string& path);

// The main window shown and set up as at start-up, with the longest sound in
// a file; both go at the end.
struct BenchWindow
{
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    const std::string path = "/tmp/koevra_bench_longest.wav";
    MyFrame* const frame;
};

// Reads the file into a window, iteration after iteration: the read, the
// span set up, the first frame analysed and both panels drawn.
void readToPicture(benchmark::State& state, const std::string& path);

} // namespace koevra_bench

#endif
