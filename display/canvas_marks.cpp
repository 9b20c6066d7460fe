// The selection mark and the play-position line of the waveform panel. Both
// change pixels of the bitmap directly and keep the pixels they covered, so
// they come and go without the waveform being drawn again. The waveform panel
// holds only grey pixels, so a pixel is kept by its green component alone.
#include <algorithm>

#include "canvas_geometry.h"
#include "canvas_panel.h"

namespace {

// Marked columns turn no lighter than this grey.
constexpr unsigned char kMarkGrey = 192;

// Copies grey pixels, column for column, between two images, never reaching
// outside either of them.
void CopyGreyColumns(const wxImage& from, int fromX, wxImage& to, int toX, int columns, int rows)
{
    columns = std::min({columns, from.GetWidth() - fromX, to.GetWidth() - toX});
    rows = std::min({rows, from.GetHeight(), to.GetHeight()});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char g = from.GetGreen(fromX + c, r);
            to.SetRGB(toX + c, r, g, g, g);
        }
    }
}

} // namespace

void myCanvasPanel::RestoreSelectionMark(wxImage& image)
{
    if (m_archImage)
        CopyGreyColumns(*m_archImage, 0, image, m_markX, m_markWidth, GetClientSize().y);
    DropSelectionMark();
}

void myCanvasPanel::MarkSelection(int x, int width)
{
    const wxSize client = GetClientSize();
    if (!m_camvasBitmap || x < 0 || width < 0 || x > client.x || width > client.x - x ||
        x + width > m_camvasBitmap->GetWidth())
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    RestoreSelectionMark(image);
    const int rows = std::min(client.y, image.GetHeight());
    // A selection without columns or a panel without rows has nothing to shade.
    if (width > 0 && rows > 0) {
        m_archImage = std::make_unique<wxImage>(width, rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < width; ++c) {
                const unsigned char g = image.GetGreen(x + c, r);
                m_archImage->SetRGB(c, r, g, g, g);
                const unsigned char shade = std::min(g, kMarkGrey);
                image.SetRGB(x + c, r, shade, shade, shade);
            }
        }
        m_markCanvasWidth = client.x;
        m_markX = x;
        m_markWidth = width;
    }
    m_camvasBitmap = std::make_unique<wxBitmap>(image);
}

void myCanvasPanel::ClearSelectionMark()
{
    if (!m_archImage || !m_camvasBitmap)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    RestoreSelectionMark(image);
    m_camvasBitmap = std::make_unique<wxBitmap>(image);
}

void myCanvasPanel::DropSelectionMark()
{
    m_archImage.reset();
    m_markX = 0;
    m_markWidth = 0;
    m_markCanvasWidth = 0;
}

void myCanvasPanel::SetPlayPosition(int sample)
{
    if (m_waveCount <= 0)
        return;
    const int width = GetClientSize().x;
    DrawPlayLine(TruncPixel(static_cast<double>(width - 4) * sample / m_waveCount) + 2);
    Refresh(true);
}

void myCanvasPanel::DrawPlayLine(int x)
{
    const wxSize client = GetClientSize();
    if (!m_camvasBitmap || x < 0 || x >= client.x || x >= m_camvasBitmap->GetWidth())
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    const int rows = std::min(client.y, image.GetHeight());
    if (rows <= 0)
        return;
    if (m_lineArchImage)
        CopyGreyColumns(*m_lineArchImage, 0, image, m_lineX, m_lineWidth, rows);
    // The saved column follows the panel's height, which may have changed
    // since it was made.
    if (!m_lineArchImage || m_lineArchImage->GetHeight() != rows)
        m_lineArchImage = std::make_unique<wxImage>(1, rows);
    for (int r = 0; r < rows; ++r) {
        const unsigned char g = image.GetGreen(x, r);
        m_lineArchImage->SetRGB(0, r, g, g, g);
        image.SetRGB(x, r, 0, 0, 0);
    }
    m_lineX = x;
    m_lineWidth = 1;
    m_camvasBitmap = std::make_unique<wxBitmap>(image);
}

void myCanvasPanel::ClearPlayLine()
{
    if (!m_lineArchImage || !m_camvasBitmap)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    CopyGreyColumns(*m_lineArchImage, 0, image, m_lineX, m_lineWidth, GetClientSize().y);
    ForgetPlayLine();
    m_camvasBitmap = std::make_unique<wxBitmap>(image);
}

void myCanvasPanel::ForgetPlayLine()
{
    m_lineArchImage.reset();
    m_lineX = 0;
    m_lineWidth = 0;
}
