/*
 * Plays samples through wxSound while recorders listen to the sinks' monitors, and returns the
 * recordings as samples. The recorders must be running before playback begins, or the start of the
 * sound could be missed. They are stopped after playback ends, when Stop still waits for the tail.
 */
#include "server_playback.h"

#include "child_process.h"
#include "heard.h"
#include "playback/sound_output.h"
#include "server_runtime.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace koevra_test
{

void Load(wxSound& sound, const Samples& samples, int rate)
{
    const Bytes image = MonoWavImage(static_cast<std::uint32_t>(rate), samples);
    ASSERT_TRUE(sound.Create(image.size(), image.data()));
}

Samples PlayAndHear(const Samples& samples, int rate, int speakerRate)
{
    wxSound sound;
    Load(sound, samples, rate);
    Heard heard(std::string(kSpeakerSink) + ".monitor", 1, speakerRate);
    // The order matters: the sound is started after the monitor is being recorded, and its end is
    // awaited after that.
    if (!heard.Listening() || !sound.Play(wxSOUND_ASYNC) || !WaitFor([] { return !wxSound::IsPlaying(); })) {
        ADD_FAILURE() << "the sound was not played to its end";
        return {};
    }
    return SamplesOf(heard.Stop());
}

HeardBeside PlayBesideAPlainClientAndHear(const Samples& samples, int rate, int speakerRate)
{
    const std::string raw = TempPath("beside.raw");
    WriteBytes(raw, Bytes(reinterpret_cast<const std::uint8_t*>(samples.data()),
                          reinterpret_cast<const std::uint8_t*>(samples.data() + samples.size())));
    wxSound sound;
    Load(sound, samples, rate);
    Heard program(std::string(kSpeakerSink) + ".monitor", 1, speakerRate);
    Heard plain(std::string(kBesideSink) + ".monitor", 1, speakerRate);
    // Frames become whole milliseconds, rounded down: 1024 frames at 44100 Hz would give 23.
    const int bufferMs = OutputBufferFrames(rate) * 1000 / rate;
    HeardBeside heard;
    if (!program.Listening() || !plain.Listening()) {
        ADD_FAILURE() << "the sinks' monitors are not heard";
        return heard;
    }
    ChildProcess pacat({"pacat", "-d", kBesideSink, "--format=s16le", "--rate=" + std::to_string(rate),
                        "--channels=1", "--raw", "--latency-msec=" + std::to_string(bufferMs), raw});
    // Both plays must end before either recording is stopped. A failure is noted, but the
    // recordings are still collected and the raw file removed.
    if (!sound.Play(wxSOUND_ASYNC) || !WaitFor([] { return !wxSound::IsPlaying(); }) || pacat.Wait() != 0)
        ADD_FAILURE() << "the sound was not played to its end";
    heard.program = SamplesOf(program.Stop());
    heard.plain = SamplesOf(plain.Stop());
    std::remove(raw.c_str());
    return heard;
}

} // namespace koevra_test
