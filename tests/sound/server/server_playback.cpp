#include "server_playback.h"

#include "heard.h"
#include "server_runtime.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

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
    if (!heard.Listening() || !sound.Play(wxSOUND_ASYNC) || !WaitFor([] { return !wxSound::IsPlaying(); })) {
        ADD_FAILURE() << "the sound was not played to its end";
        return {};
    }
    return SamplesOf(heard.Stop());
}

} // namespace koevra_test
