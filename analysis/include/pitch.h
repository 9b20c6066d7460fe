#ifndef KOEVRA_ANALYSIS_PITCH_H
#define KOEVRA_ANALYSIS_PITCH_H

class CWorkMemory;

// The levels on which harmonics are counted: m_stdDb or m_restDb.
enum class HarmonicLevels { Standard, Restored };

// Pitch tracks of a finished voiceprint run, one value per frame, from the dB
// matrices m_stdDb and m_restDb: the restored levels locate the pitch, the
// standard ones give its level. Afterwards
//   m_pitchHz        pitch in Hz, 0 where none was found;
//   m_pitchLevel     standard level at the pitch, scaled to 0 ... 0.98 across
//                    the frames (all 0 when every frame has the same level);
//   m_framePower     (dB below the loudest frame + 160) / 160: 1 for the
//                    loudest, 0 at -160 dB;
//   m_harmonicPower  summed harmonic power the same way, 0 for none.
// countOn selects the matrix whose levels decide which harmonics count (each
// with its own threshold below the pitch's level). A sampling rate of 0 or
// below finds no pitch in any frame; the frame power is still computed.
void computePitchTracks(CWorkMemory& w, int sampleRate, HarmonicLevels countOn);

#endif
