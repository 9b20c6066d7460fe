// Feeds a WAV file with every header field under the fuzzer's control through
// the whole path a loaded sound takes: read, span set-up, first frame, the
// frames of a voiceprint run, levels and pitch.
//
// Input layout (FuzzedDataProvider): the header fields, the claimed data size
// and the number of data bytes really written, the span's offset and length,
// the sensitivity and the harmonic counting; what remains is a pattern of data
// bytes repeated over the data. Repeating a short pattern keeps the inputs
// small while the sound stays long enough for the analysis (at least 9217
// samples), and makes the periodic sounds that the pitch search looks for.

#include "pitch.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Data bytes written at most: a stereo sound a few frames longer than the
// shortest one the analysis takes, so a run stays at a dozen frames or so.
constexpr std::size_t kMaxDataBytes = 4 * (9217 + 4 * 512);

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class Bytes
{
public:
    void tag(const char (&text)[5]) { m_bytes.insert(m_bytes.end(), text, text + 4); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void pattern(const std::vector<std::uint8_t>& pattern, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_bytes.push_back(pattern.empty() ? 0 : pattern[i % pattern.size()]);
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    void put(std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xff));
    }
    std::vector<std::uint8_t> m_bytes;
};

struct Input
{
    std::vector<std::uint8_t> file;
    bool wholeSpan = true;
    int spanOffset = 0;
    int spanLength = 0;
    float sensitivity = kDefaultSensitivity;
    HarmonicLevels countOn = HarmonicLevels::Restored;
};

Input decode(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Input input;
    Bytes file;
    file.tag("RIFF");
    file.u32(in.ConsumeIntegral<std::uint32_t>());
    file.tag("WAVE");
    file.tag("fmt ");
    file.u32(in.ConsumeIntegral<std::uint32_t>());
    file.u16(in.ConsumeIntegral<std::uint16_t>()); // format tag
    file.u16(in.ConsumeIntegral<std::uint16_t>()); // channels
    file.u32(in.ConsumeIntegral<std::uint32_t>()); // sampling rate
    file.u32(in.ConsumeIntegral<std::uint32_t>()); // byte rate
    file.u16(in.ConsumeIntegral<std::uint16_t>()); // block align
    file.u16(in.ConsumeIntegral<std::uint16_t>()); // bits per sample
    file.tag("data");
    file.u32(in.ConsumeIntegral<std::uint32_t>()); // claimed data size
    const std::size_t written = in.ConsumeIntegralInRange<std::size_t>(0, kMaxDataBytes);

    input.wholeSpan = in.ConsumeBool();
    input.spanOffset = in.ConsumeIntegral<int>();
    input.spanLength = in.ConsumeIntegral<int>();
    // The sensitivity as the raise and lower commands leave it: the default
    // halved or doubled many times, down to 0 when the float underflows.
    input.sensitivity = std::ldexp(kDefaultSensitivity, in.ConsumeIntegralInRange(-160, 20));
    input.countOn = in.ConsumeBool() ? HarmonicLevels::Restored : HarmonicLevels::Standard;

    file.pattern(in.ConsumeRemainingBytes<std::uint8_t>(), written);
    input.file = file.bytes();
    return input;
}

// Every value of a track is read, so a wrong frame count shows as a bad access.
void touch(const double* track, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += track[i];
    if (sum == 1.5)
        std::fputc(0, stderr);
}

void analyse(CWavPara& sound, const Input& input)
{
    std::copy(sound.m_samples.get(), sound.m_samples.get() + sound.m_numSamples,
              sound.m_dblSamples.get());
    sound.m_sensitivity = input.sensitivity;
    CWorkMemory work;
    const int offset = input.wholeSpan ? 0 : input.spanOffset;
    const int length = input.wholeSpan ? sound.m_numSamples : input.spanLength;
    if (!work.setAnalysisSpan(sound, offset, length))
        return;
    sound.SetRange(0, 8000, -160.0, 0.0);
    analyzeFirstFrame(work, sound.m_sensitivity);
    for (int i = 0; i < work.m_frameCount; ++i)
        computeVoiceprintFrame(work, i, sound.m_sensitivity);
    finishVoiceprint(work);
    computePitchTracks(work, sound.m_sampleRate, input.countOn);
    for (const double* track : {work.m_pitchHz.get(), work.m_pitchLevel.get(),
                                work.m_framePower.get(), work.m_harmonicPower.get()})
        touch(track, work.m_frameCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = decode(data, size);
    const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    if (!file ||
        std::fwrite(input.file.data(), 1, input.file.size(), file.get()) != input.file.size() ||
        std::fflush(file.get()) != 0)
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fileno(file.get()));
    CWavPara sound;
    if (sound.ReadWave(path.c_str()) == WAVE_OK)
        analyse(sound, input);
    return 0;
}
