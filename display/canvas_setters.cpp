// The operations through which the frame hands a panel what it shows. The
// arrays are borrowed: the panel keeps the pointers and never frees them.
#include "canvas_panel.h"

void myCanvasPanel::SetWaveData(const double* samples, int count, double maxValue, double minValue)
{
    m_waveData = samples;
    m_waveCount = count;
    m_waveMax = maxValue;
    m_waveMin = minValue;
    m_playStart = 0;
    m_playLength = count;
    AdjustBitmapSize();
    DrawWave(*m_camvasBitmap, PlotArea());
    m_waveEmpty = 0;
    m_contentKind = kContentWave;
}

void myCanvasPanel::SetSpectrumData(const double* spectrumDb, int bins, int lowBin, int highBin,
                                    double lowDb, double highDb)
{
    m_spectrumData = spectrumDb;
    m_spectrumBins = bins;
    m_freqLow = lowBin;
    m_freqHigh = highBin;
    m_powerLow = lowDb;
    m_powerHigh = highDb;
    AdjustBitmapSize();
    DrawSpectrum(*m_camvasBitmap, PlotArea());
    m_contentKind = kContentSpectrum;
}

void myCanvasPanel::SetFreqAxis(int sampleRate, int lowHz, int highHz)
{
    m_sampleRate = sampleRate;
    m_freqLow = lowHz;
    m_freqHigh = highHz;
    AdjustBitmapSize();
    DrawFreqAxis(*m_camvasBitmap, PlotArea());
    // The axis cleared the bitmap; the overlay returns with the next pitch.
    m_overlayShown = false;
}

void myCanvasPanel::SetVoiceprintData(const double* matrixDb, int frames, int bins, int sampleRate,
                                      int frameShift, int lowHz, int highHz, double lowDb,
                                      double highDb)
{
    m_vpData = matrixDb;
    m_vpFrames = frames;
    m_vpBins = bins;
    m_sampleRate = sampleRate;
    m_frameShift = frameShift;
    m_freqLow = lowHz;
    m_freqHigh = highHz;
    m_powerLow = lowDb;
    m_powerHigh = highDb;
    AdjustBitmapSize();
    DrawVoiceprint(*m_camvasBitmap, PlotArea());
    m_contentKind = kContentVoiceprint;
}

void myCanvasPanel::SetPitchData(const double* pitchHz, int count, double topHz, double bottomHz,
                                 const double* powerOnPitch, const double* totalPower,
                                 const double* powerOnHarmonics)
{
    // The overlay belongs to a voiceprint; without one there is nothing to lay it over.
    if (!m_vpData)
        return;
    m_pitchHzData = pitchHz;
    m_pitchCount = count;
    m_pitchTop = topHz;
    m_pitchBottom = bottomHz;
    m_powerOnPitchData = powerOnPitch;
    m_totalPowerData = totalPower;
    m_powerOnHarmonicsData = powerOnHarmonics;
    AdjustBitmapSize();
    if (DrawPitchOverlay(*m_camvasBitmap, PlotArea()))
        m_overlayShown = true;
}

void myCanvasPanel::DropVoiceprintData()
{
    m_vpData = nullptr;
    m_vpFrames = 0;
    m_vpBins = 0;
    m_pitchHzData = nullptr;
    m_powerOnPitchData = nullptr;
    m_totalPowerData = nullptr;
    m_powerOnHarmonicsData = nullptr;
    m_pitchCount = 0;
}
