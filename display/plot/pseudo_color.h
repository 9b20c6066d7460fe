#ifndef KOEVRA_DISPLAY_PSEUDO_COLOR_H
#define KOEVRA_DISPLAY_PSEUDO_COLOR_H

// The colour of a voiceprint level 0 ... 255: a grey scale from black (0) to
// white (255).
class CPseudoColor
{
public:
    explicit CPseudoColor(int level) : m_level(static_cast<unsigned char>(level & 0xFF)) {}
    virtual ~CPseudoColor() = default;

    unsigned char GetRed() const { return m_level; }
    unsigned char GetGreen() const { return m_level; }
    unsigned char GetBlue() const { return m_level; }

    unsigned char m_level;
};

#endif
