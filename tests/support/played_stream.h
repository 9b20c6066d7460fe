#ifndef KOEVRA_TESTS_SUPPORT_PLAYED_STREAM_H
#define KOEVRA_TESTS_SUPPORT_PLAYED_STREAM_H

// What an output played, read back: runs of sound between stretches of
// silence, in their order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace koevra_test {

class PlayedStream
{
public:
    explicit PlayedStream(std::vector<std::int16_t> samples) : m_samples(std::move(samples)) {}

    void SkipSilence();
    // How many of the expected samples follow, counted from their start.
    std::size_t MatchPrefix(const std::vector<std::int16_t>& expected);
    bool OnlySilenceLeft();

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_at = 0;
};

// The played stream holds exactly the expected samples once, between silence.
::testing::AssertionResult PlayedExactly(const std::vector<std::int16_t>& played,
                                         const std::vector<std::int16_t>& expected);

// The played stream holds a beginning of the cut sound but not all of it,
// then the next sound whole (if any), between silence.
::testing::AssertionResult PlayedCutShort(const std::vector<std::int16_t>& played,
                                          const std::vector<std::int16_t>& cut,
                                          const std::vector<std::int16_t>& next = {});

} // namespace koevra_test

#endif
