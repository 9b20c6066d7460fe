#ifndef KOEVRA_SOUND_WAV_PARA_H
#define KOEVRA_SOUND_WAV_PARA_H

#include <memory>

#include "open_sound_file.h"
#include "read_refusal.h"
#include "sample_conversion.h"

// The one sound the program works on: its format, its first channel as 16-bit
// samples and as doubles for the analysis, the analysis offset, the restoration
// sensitivity and the display bounds of the voiceprint. Of a long file it holds
// one part, at most kMaxSamples samples from a given frame.

constexpr int WAVE_OK = 0;
constexpr int WAVE_ERR_ALLOC = 1;
constexpr int WAVE_ERR_FORMAT = 2;

constexpr int RANGE_OK = 0;
constexpr int RANGE_ERR_NO_RATE = 3;

// The restoration sensitivity of a sound as constructed, which a read leaves
// as it is: reading a file alone decides nothing of how it is analysed.
constexpr float kConstructedSensitivity = 0.00001f;
// The sensitivity a sound loaded for the window is given, and that the reset
// command returns to: the one the raise and lower commands step from.
constexpr float kLoadedSensitivity = 0.001f;

// Display bounds of a freshly loaded sound, and what the resets return to.
constexpr int kDefaultFreqLow = 0;
constexpr int kDefaultFreqHigh = 8000;
constexpr double kDefaultPowerLow = -160.0;
constexpr double kDefaultPowerHigh = 0.0;

// The most samples per channel that a sound keeps (about 10.9 s at 44100 Hz).
constexpr int kMaxSamples = 480000;

class CWavPara
{
public:
    CWavPara();
    virtual ~CWavPara();
    CWavPara(const CWavPara&) = delete;
    CWavPara& operator=(const CWavPara&) = delete;

    // Reads the file's first part. WAV files of the canonical layout (a
    // 16-byte fmt chunk followed at once by the data chunk, 16-bit samples,
    // one or two channels) are read as they always were; any other sound file
    // is decoded by libsndfile. A file that neither reads gives
    // WAVE_ERR_FORMAT, and m_refusal says why.
    int ReadWave(const char* path);
    // Reads the part of the file that starts at firstFrame.
    int ReadWave(const char* path, long long firstFrame);
    // The same, by the decoder `kept` holds open for the file where it is
    // the one read last (see open_sound_file.h).
    int ReadWave(const char* path, long long firstFrame, OpenSoundFile& kept);
    int SetRange(int freqLow, int freqHigh, double powerLow, double powerHigh);
    bool AllocSampleBuffers();
    void FreeSampleBuffers();

    std::unique_ptr<double[]> m_dblSamples;
    std::unique_ptr<short[]> m_samples;
    int m_numSamples;
    // Sample frames the file holds; more than m_numSamples when only a part
    // of a long recording was kept.
    long long m_framesInFile;
    // The frame of the file where the kept samples start.
    long long m_firstFrame;
    // The file's header gave no length (a recording never finished, or
    // written to a pipe): its sound was read to the end of the file.
    bool m_lengthToFileEnd;
    // The file is a video: the kept samples are its sound.
    bool m_video;
    // What the read did to the file's samples to put them on the 16-bit scale.
    SampleConversion m_conversion;
    // Why the last read gave no sound; RefusalReason::NotRefused after one that did.
    ReadRefusal m_refusal;
    int m_analysisOffset;
    float m_sensitivity;
    int m_sampleRate;
    int m_bitsPerSample;
    int m_channels; // in the file; only the first is kept
    int m_freqLow;
    int m_freqHigh;
    double m_powerLow;
    double m_powerHigh;

private:
    int ReadCanonicalWave(const char* path, long long firstFrame);
    // WAVE_OK, WAVE_ERR_ALLOC, or -1 where libsndfile decodes nothing, with
    // m_refusal saying why.
    int ReadDecodedFile(const char* path, long long firstFrame, OpenSoundFile& kept);
};

#endif
