/*
 * Sizes, owns and fills the arrays an analysis works in. setAnalysisSpan derives the frame count
 * from the requested length, has Setup store the geometry and allocate the buffers, then copies
 * the samples into m_span, from which LoadFrame takes single frames. Allocation is all or nothing:
 * when one buffer fails, the others are freed and the geometry is zeroed.
 */
#include "work_memory.h"

#include "analysis_log.h"
#include "huge_pages.h"
#include "wav_para.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

namespace {

constexpr int kFrameLength = 4096;
constexpr int kFrameShift = 512;
// The shortest length accepted is 9217 samples: (9217 - 4097) / 512 = 10 frames, while 9216 gives
// 9.
constexpr int kMinFrames = 10;
constexpr int kSubbandLength = 4;
constexpr int kBandLow = 0;
constexpr int kBandHigh = 1;

// A count that is negative or whose byte size does not fit in size_t counts as
// a failed allocation, like memory running out.
bool allocate(std::unique_ptr<double[]>& buffer, long long count)
{
    constexpr auto kMaxCount = std::numeric_limits<std::size_t>::max() / sizeof(double);
    if (count < 0 || static_cast<unsigned long long>(count) > kMaxCount)
        return false;
    const auto size = static_cast<std::size_t>(count);
    buffer.reset(new (std::nothrow) double[size]);
    if (buffer == nullptr)
        return false;
    adviseHugePages(buffer.get(), size * sizeof(double));
    populatePages(buffer.get(), size * sizeof(double));
    return true;
}

} // namespace

CWorkMemory::CWorkMemory()
    : m_frameLen(0), m_sampleCount(0), m_spanLen(0), m_subbandLen(0), m_bandHigh(0), m_bandLow(0),
      m_shift(0), m_frameCount(0)
{
}

CWorkMemory::~CWorkMemory() { FreeBuffers(); }

int CWorkMemory::Setup(int frameLen, int sampleCount, int shift, int frameCount)
{
    // Ten frames of 4096 at shift 512 span 4096 + 512 * 9 = 8704 samples. A span longer than the
    // sound returns before any member changes, so an earlier set-up survives.
    const long long spanLen = frameLen + static_cast<long long>(shift) * (frameCount - 1LL);
    if (spanLen > sampleCount)
        return 2;
    m_sampleCount = sampleCount;
    m_frameLen = frameLen;
    m_shift = shift;
    m_frameCount = frameCount;
    // A negative span (nonsense geometry) is kept as -1, which cannot be
    // allocated, so the set-up fails below.
    m_spanLen = spanLen < 0 ? -1 : static_cast<int>(spanLen);
    m_subbandLen = kSubbandLength;
    m_bandLow = kBandLow;
    m_bandHigh = kBandHigh;
    // Freed before allocating, so the old and new buffers never take up memory together; the old
    // contents are lost even if the set-up then fails.
    FreeBuffers();
    if (AllocBuffers())
        return 0;
    FreeBuffers();
    m_frameLen = m_sampleCount = m_spanLen = m_subbandLen = 0;
    m_bandHigh = m_bandLow = m_shift = m_frameCount = 0;
    return 1;
}

bool CWorkMemory::AllocBuffers()
{
    const long long frames = m_frameCount;
    const long long frameLen = m_frameLen;
    const long long matrix = frames * (frameLen / 2);
    try {
        // A negative count would become a huge size_t, hence the floor at 0; the first allocate
        // below then refuses it.
        m_rowExtremes.assign(static_cast<std::size_t>(std::max(frames, 0LL)), RowExtremes{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The chain stops at the first failure and leaves the earlier buffers allocated, for Setup to
    // free.
    return allocate(m_harmonicPower, frames) && allocate(m_framePower, frames) &&
           allocate(m_pitchLevel, frames) && allocate(m_pitchHz, frames) &&
           allocate(m_span, m_spanLen) && allocate(m_re, frameLen) && allocate(m_im, frameLen) &&
           allocate(m_power, frameLen) && allocate(m_phase, frameLen) &&
           allocate(m_restored, frameLen) && allocate(m_stdPower, matrix) &&
           allocate(m_firstStdDb, frameLen) && allocate(m_restPower, matrix) &&
           allocate(m_firstRestDb, frameLen) && allocate(m_stdDb, matrix) &&
           allocate(m_restDb, matrix);
}

void CWorkMemory::FreeBuffers()
{
    for (std::unique_ptr<double[]>* buffer :
         {&m_harmonicPower, &m_framePower, &m_pitchLevel, &m_pitchHz, &m_span, &m_re, &m_im,
          &m_power, &m_phase, &m_restored, &m_stdPower, &m_firstStdDb, &m_restPower, &m_firstRestDb,
          &m_stdDb, &m_restDb})
        buffer->reset();
    m_rowExtremes = {};
}

void CWorkMemory::LoadFrame(int i)
{
    if (!m_span || !m_re || !m_im || i < 0 || i >= m_frameCount)
        return;
    // With ten frames, frame 9 starts at 4608 and ends at 8704, exactly the end of the span.
    const double* const frame = m_span.get() + static_cast<std::size_t>(i) * m_shift;
    std::copy(frame, frame + m_frameLen, m_re.get());
    std::fill(m_im.get(), m_im.get() + m_frameLen, 0.0);
}

bool CWorkMemory::setAnalysisSpan(const CWavPara& sound, int offset, int length)
{
    // Worked out in 64 bits: any int length, however negative, gives a frame
    // count that fits an int.
    const int frames =
        static_cast<int>((static_cast<long long>(length) - (kFrameLength + 1)) / kFrameShift);
    // The span must also lie within the samples the sound really holds, or the
    // copy below would read past them.
    const long long spanLen = kFrameLength + static_cast<long long>(kFrameShift) * (frames - 1);
    if (frames < kMinFrames || offset < 0 || !sound.m_dblSamples ||
        offset + spanLen > sound.m_numSamples) {
        analysisLog("data length not enough.");
        return false;
    }
    // The check above already keeps the span within the sound, so Setup cannot return 2 here and
    // any failure is one of allocation.
    if (Setup(kFrameLength, sound.m_numSamples, kFrameShift, frames) != 0) {
        analysisLog("failed allocation memory.");
        return false;
    }
    // Only m_spanLen samples are copied, not length: of 9217 requested, 8704.
    std::copy(sound.m_dblSamples.get() + offset, sound.m_dblSamples.get() + offset + m_spanLen,
              m_span.get());
    return true;
}
