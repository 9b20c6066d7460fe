// The selection mark and the play-position line of the waveform panel. Both
// change pixels of the bitmap directly and keep the pixels they covered, so
// they come and go without the waveform being drawn again. The waveform panel
// holds only grey pixels, so a pixel is kept by its green component alone.
// Positions are logical columns; the pixels kept are the bitmap's own, so a
// column of a scaled bitmap is kept and changed as all its device columns.
#include <algorithm>

#include "canvas_panel.h"
#include "plot/canvas_geometry.h"
#include "plot/plot_area.h"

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

// The device columns of logical columns x ... x + width - 1.
struct DeviceColumns
{
    DeviceColumns(int x, int width, double scale)
        : first(DevicePixel(x, scale)), count(DevicePixel(x + width, scale) - first)
    {
    }

    int first;
    int count;
};

// Keeps the top `rows` pixels of the columns and gives each of them the grey
// that `paint` makes of its own; returns what was kept.
template <typename Paint>
std::unique_ptr<wxImage> KeepAndPaint(wxImage& image, const DeviceColumns& columns, int rows,
                                      Paint paint)
{
    auto kept = std::make_unique<wxImage>(columns.count, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns.count; ++c) {
            const unsigned char g = image.GetGreen(columns.first + c, r);
            kept->SetRGB(c, r, g, g, g);
            const unsigned char painted = paint(g);
            image.SetRGB(columns.first + c, r, painted, painted, painted);
        }
    }
    return kept;
}

} // namespace

// Rows of the bitmap's pixels that the panel's client area covers.
int myCanvasPanel::DeviceRows(const wxImage& image) const
{
    return std::min(DevicePixel(GetClientSize().y, m_camvasBitmap->GetScaleFactor()),
                    image.GetHeight());
}

void myCanvasPanel::RestoreSelectionMark(wxImage& image)
{
    if (m_archImage)
        CopyGreyColumns(*m_archImage, 0, image,
                        DevicePixel(m_markX, m_camvasBitmap->GetScaleFactor()),
                        m_archImage->GetWidth(), DeviceRows(image));
    DropSelectionMark();
}

void myCanvasPanel::MarkSelection(int x, int width)
{
    const wxSize client = GetClientSize();
    if (!m_camvasBitmap || x < 0 || width < 0 || x > client.x || width > client.x - x ||
        x + width > m_camvasBitmap->GetLogicalSize().x)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    RestoreSelectionMark(image);
    const int rows = DeviceRows(image);
    const DeviceColumns columns(x, width, m_camvasBitmap->GetScaleFactor());
    // A selection without columns or a panel without rows has nothing to shade.
    if (columns.count > 0 && rows > 0) {
        m_archImage = KeepAndPaint(image, columns, rows,
                                   [](unsigned char g) { return std::min(g, kMarkGrey); });
        m_markCanvasWidth = client.x;
        m_markX = x;
        m_markWidth = width;
    }
    ReplaceBitmap(image);
}

void myCanvasPanel::ClearSelectionMark()
{
    if (!m_archImage || !m_camvasBitmap)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    RestoreSelectionMark(image);
    ReplaceBitmap(image);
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
    const wxRect plot = PlotAreaOf(GetClientSize());
    DrawPlayLine(TruncPixel(static_cast<double>(plot.width) * sample / m_waveCount) + plot.x);
    Refresh(true);
}

void myCanvasPanel::DrawPlayLine(int x)
{
    if (!m_camvasBitmap || x < 0 || x >= GetClientSize().x ||
        x >= m_camvasBitmap->GetLogicalSize().x)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    const int rows = DeviceRows(image);
    if (rows <= 0)
        return;
    RestorePlayLine(image);
    const DeviceColumns columns(x, 1, m_camvasBitmap->GetScaleFactor());
    m_lineArchImage = KeepAndPaint(image, columns, rows, [](unsigned char) { return 0; });
    m_lineX = x;
    m_lineWidth = 1;
    ReplaceBitmap(image);
}

void myCanvasPanel::ClearPlayLine()
{
    if (!m_lineArchImage || !m_camvasBitmap)
        return;
    wxImage image = m_camvasBitmap->ConvertToImage();
    RestorePlayLine(image);
    ForgetPlayLine();
    ReplaceBitmap(image);
}

void myCanvasPanel::RestorePlayLine(wxImage& image) const
{
    if (m_lineArchImage)
        CopyGreyColumns(*m_lineArchImage, 0, image,
                        DevicePixel(m_lineX, m_camvasBitmap->GetScaleFactor()),
                        m_lineArchImage->GetWidth(), DeviceRows(image));
}

void myCanvasPanel::ForgetPlayLine()
{
    m_lineArchImage.reset();
    m_lineX = 0;
    m_lineWidth = 0;
}
