/*
 * Sets up a sound without samples and frees its two buffers.
 */
#include "wav_para.h"

CWavPara::CWavPara()
    : m_numSamples(0), m_analysisOffset(0),
      m_sensitivity(0.00001f), m_sampleRate(0), m_bitsPerSample(0), m_channels(1),
      m_freqLow(0), m_freqHigh(0), m_powerLow(0.0), m_powerHigh(0.0)
{
}

CWavPara::~CWavPara() { FreeSampleBuffers(); }

// Leaves m_numSamples unchanged; calling it again with both buffers empty does nothing.
void CWavPara::FreeSampleBuffers()
{
    m_dblSamples.reset();
    m_samples.reset();
}
