/*
 * Checks played samples with a cursor that only moves forward: skipping silence and matching a
 * prefix both consume what they pass, so the order of the calls is the order of the sounds. An
 * expected sound must not begin with 0, because the silence skipped before it would swallow that
 * sample.
 */
#include "played_stream.h"

namespace koevra_test {

void PlayedStream::SkipSilence()
{
    while (m_at < m_samples.size() && m_samples[m_at] == 0)
        ++m_at;
}

std::size_t PlayedStream::MatchPrefix(const std::vector<std::int16_t>& expected)
{
    std::size_t n = 0;
    // For the samples 0 0 5 6 0 and the expected 5 6 7, with the silence skipped first, the cursor
    // goes from 2 to 4 and the result is 2. The sample that differs is not consumed.
    while (n < expected.size() && m_at < m_samples.size() && m_samples[m_at] == expected[n]) {
        ++n;
        ++m_at;
    }
    return n;
}

bool PlayedStream::OnlySilenceLeft()
{
    // This moves the cursor too; a stream already at its end also passes.
    SkipSilence();
    return m_at == m_samples.size();
}

namespace {

// The expected samples follow, after any silence, and only silence after them.
::testing::AssertionResult WholeThenSilence(PlayedStream& stream, const std::vector<std::int16_t>& expected,
                                            std::size_t playedSamples)
{
    stream.SkipSilence();
    const std::size_t matched = stream.MatchPrefix(expected);
    if (matched != expected.size())
        return ::testing::AssertionFailure()
               << "only " << matched << " of " << expected.size() << " samples were played in order ("
               << playedSamples << " samples in the output)";
    if (!stream.OnlySilenceLeft())
        return ::testing::AssertionFailure() << "more sound follows the expected samples";
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult PlayedExactly(const std::vector<std::int16_t>& played,
                                         const std::vector<std::int16_t>& expected)
{
    PlayedStream stream(played);
    return WholeThenSilence(stream, expected, played.size());
}

::testing::AssertionResult PlayedCutShort(const std::vector<std::int16_t>& played,
                                          const std::vector<std::int16_t>& cut,
                                          const std::vector<std::int16_t>& next)
{
    PlayedStream stream(played);
    stream.SkipSilence();
    // MatchPrefix leaves the cursor where the output departs from cut, and the check of next
    // starts there. If next follows without silence, its first sample must differ from the one cut
    // would have had there, or it is taken for part of cut.
    if (stream.MatchPrefix(cut) == cut.size())
        return ::testing::AssertionFailure()
               << "all " << cut.size() << " samples of the sound to be cut short were played";
    // With an empty next the match succeeds at once, and only silence may remain.
    return WholeThenSilence(stream, next, played.size());
}

} // namespace koevra_test
