// Without a usable audio device nothing plays, nothing records and nothing
// crashes: SDL's audio with an unknown driver, and SDL's disk driver with
// its capture input missing.

#include "disk_audio.h"
#include "recording/audio_stream_open.h"
#include "recording/wav_file_stream.h"
#include "sound_backend.h"
#include "temp_files.h"

#include <wx/init.h>
#include <wx/sound.h>
#include <wx/wfstream.h>

#include <cstdlib>

using namespace koevra_test;

namespace
{

// One way for recording to be impossible: the SDL driver to ask for, and the code that both the
// probe and the opened stream must then report.
struct Unusable
{
    const char* driver;
    int error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Unusable; failures then name the driver and error.
void PrintTo(const Unusable& u, std::ostream* out)
{
    *out << "driver " << u.driver << ", error " << u.error;
}

// Every device holder releases SDL's audio again, so each case starts SDL
// afresh under its own driver settings.
class NoCaptureDeviceTest : public testing::TestWithParam<Unusable>
{
protected:
    void SetUp() override
    {
        // The last argument makes setenv replace the value left by the previous case.
        setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
        CaptureFrom(TempPath("no_such_input.raw"));
    }
};

TEST_P(NoCaptureDeviceTest, ProbeReportsIt)
{
    EXPECT_EQ(ProbeAudioDevice(), GetParam().error);
    const AudioDeviceStream device;
    EXPECT_EQ(device.GetError(), GetParam().error);
}

TEST_P(NoCaptureDeviceTest, NothingRecords)
{
    const std::string path = TempPath("no_device.wav");
    {
        // The inner block destroys the stream before the file and device it uses, and closes the
        // file before it is removed.
        AudioDeviceStream device;
        wxFileOutputStream out(path);
        WavFileStream stream(out, device);
        EXPECT_FALSE(stream.SetFormat(SoundFormat{}));
        // Recording after a refused format must fail too, leaving the stream idle at position 0.
        EXPECT_FALSE(stream.Record(2));
        EXPECT_EQ(stream.GetState(), StreamState::Idle);
        EXPECT_EQ(stream.GetPosition(), 0u);
    }
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoCaptureDeviceTest,
                         testing::Values(Unusable{"nonexistent", kDeviceNoAudio}, Unusable{"disk", kDeviceNotOpened}),
                         [](const testing::TestParamInfo<Unusable>& info) {
                             return info.param.error == kDeviceNoAudio ? "UnknownDriver" : "MissingInput";
                         });

TEST(NoOutputDeviceTest, PlayDoesNothing)
{
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    InstallSoundBackend();
    // 800 samples at 8000 Hz are a tenth of a second. Create must succeed without a device, so
    // that the refusals below come from Play.
    const Bytes image = MonoWavImage(8000, std::vector<std::int16_t>(800, 1000));
    wxSound sound;
    ASSERT_TRUE(sound.Create(image.size(), image.data()));

    EXPECT_FALSE(sound.Play(wxSOUND_ASYNC));
    EXPECT_FALSE(sound.Play(wxSOUND_SYNC));
    EXPECT_FALSE(wxSound::IsPlaying());
    wxSound::Stop();
    EXPECT_FALSE(wxSound::IsPlaying());
    wxSound::UnloadBackend();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Built after GoogleTest has taken its own flags out of argv, and kept until main returns so
    // that the toolkit outlives every test.
    const wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
