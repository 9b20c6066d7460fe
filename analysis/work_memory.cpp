#include "work_memory.h"

CWorkMemory::CWorkMemory()
    : m_frameLen(0), m_sampleCount(0),
      m_spanLen(0), m_subbandLen(0), m_bandHigh(0), m_bandLow(0), m_shift(0), m_frameCount(0)
{
}

CWorkMemory::~CWorkMemory() { FreeBuffers(); }

void CWorkMemory::FreeBuffers() {}
