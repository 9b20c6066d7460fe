#ifndef KOEVRA_ANALYSIS_WORK_MEMORY_H
#define KOEVRA_ANALYSIS_WORK_MEMORY_H

#include "power_extremes.h"

#include <memory>
#include <vector>

class CWavPara;

// Every buffer of the analysis: the span, the per-frame work buffers, the
// result matrices of a voiceprint run, the first-frame spectra and the pitch
// tracks, with the frame geometry they were sized for.
class CWorkMemory
{
public:
    CWorkMemory();
    virtual ~CWorkMemory();
    CWorkMemory(const CWorkMemory&) = delete;
    CWorkMemory& operator=(const CWorkMemory&) = delete;

    int Setup(int frameLen, int sampleCount, int shift, int frameCount);
    bool AllocBuffers();
    void FreeBuffers();
    void LoadFrame(int i);
    bool setAnalysisSpan(const CWavPara& sound, int offset, int length);

    std::unique_ptr<double[]> m_harmonicPower;
    std::unique_ptr<double[]> m_framePower;
    std::unique_ptr<double[]> m_pitchLevel;
    std::unique_ptr<double[]> m_pitchHz;
    std::unique_ptr<double[]> m_span;
    std::unique_ptr<double[]> m_re;
    std::unique_ptr<double[]> m_im;
    std::unique_ptr<double[]> m_power;
    // The phase spectrum of the frame in the work buffers, for a caller that
    // takes the plain steps on them (calcPowerPhase, spectral.h). The
    // analyses of this library never need it: the restoration keeps each
    // frame's phase in its spectrum, re and im, instead of in angles. It is
    // kept, sized like its neighbours, because it belongs to the work
    // memory's set of per-frame buffers that such callers rely on.
    std::unique_ptr<double[]> m_phase;
    std::unique_ptr<double[]> m_restored;
    std::unique_ptr<double[]> m_stdPower;
    std::unique_ptr<double[]> m_firstStdDb;
    std::unique_ptr<double[]> m_restPower;
    std::unique_ptr<double[]> m_firstRestDb;
    std::unique_ptr<double[]> m_stdDb;
    std::unique_ptr<double[]> m_restDb;
    // The extremes of each row of m_stdPower and m_restPower as the frame
    // analysis of a run stored it, so that the level conversion need not read
    // the whole matrices once more to find them. A row written any other way
    // has no known entry.
    struct RowExtremes
    {
        PowerExtremes extremes;
        bool known = false;
    };
    std::vector<RowExtremes> m_rowExtremes;
    int m_frameLen;
    int m_sampleCount;
    int m_spanLen;
    int m_subbandLen;
    int m_bandHigh;
    int m_bandLow;
    int m_shift;
    int m_frameCount;
};

#endif
