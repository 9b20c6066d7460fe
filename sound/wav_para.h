#ifndef KOEVRA_SOUND_WAV_PARA_H
#define KOEVRA_SOUND_WAV_PARA_H

#include <memory>

// The one sound the program works on: its format, its first channel as 16-bit
// samples and as doubles for the analysis, the analysis offset, the restoration
// sensitivity and the display bounds of the voiceprint.

constexpr int WAVE_OK = 0;
constexpr int WAVE_ERR_ALLOC = 1;
constexpr int WAVE_ERR_FORMAT = 2;
constexpr int WAVE_ERR_CHANNELS = 4;
constexpr int WAVE_ERR_BITS = 5;

constexpr int RANGE_OK = 0;
constexpr int RANGE_ERR_NO_RATE = 3;

// Restoration sensitivity of a freshly loaded sound.
constexpr float kDefaultSensitivity = 0.001f;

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

    int ReadWave(const char* path);
    int SetRange(int freqLow, int freqHigh, double powerLow, double powerHigh);
    bool AllocSampleBuffers();
    void FreeSampleBuffers();

    std::unique_ptr<double[]> m_dblSamples;
    std::unique_ptr<short[]> m_samples;
    int m_numSamples;
    // Sample frames the file's data chunk holds; more than m_numSamples when
    // only the first part of a long recording was kept.
    int m_framesInFile;
    int m_analysisOffset;
    float m_sensitivity;
    int m_sampleRate;
    int m_bitsPerSample;
    int m_channels;
    int m_freqLow;
    int m_freqHigh;
    double m_powerLow;
    double m_powerHigh;
};

#endif
