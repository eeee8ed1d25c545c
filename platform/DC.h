// CDC: a GDI-shaped device context over a 32-bit QImage. It draws aliased, with GDI's pixel
// rules (right and bottom edges of rectangles and ellipses outside, LineTo without its last
// pixel, styled pens only one pixel wide, hatch gaps in the background colour when opaque),
// binary and ternary raster operations evaluated per pixel, paths that can be read back with
// their point types, the world transform, map modes, clipping and LOGFONT-style text.
//
// A context draws into one of: the bitmap selected into a memory context
// (CreateCompatibleDC), an existing QImage (AttachImage: a window's back buffer), or nothing
// (an information context made with CreateDC for the display, for metrics). Every context
// reports 96 logical pixels per inch.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Font.h"
#include "platform/GdiDefs.h"
#include "platform/GdiPath.h"
#include "platform/Palette.h"
#include "platform/Pen.h"
#include "platform/String.h"

#include <QImage>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CFontFace;
class CCurveRaster;
class CMaskCanvas;
class CSurfacePainter;
class CTextBatch;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Creation. A memory context starts with a 1 by 1 monochrome bitmap selected, as GDI's.
    BOOL CreateCompatibleDC(CDC* dc);
    // An information context for "DISPLAY" (the screen): metrics only, no surface.
    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData);
    // Draws into an existing image (converted to Format_RGB32 in place when it has another
    // format). The image must outlive the context or be detached first.
    BOOL AttachImage(QImage* image);
    QImage* DetachImage();
    BOOL DeleteDC();
    bool IsCreated() const { return m_kind != Kind::None; }
    bool IsMemoryDC() const { return m_kind == Kind::Memory; }
    // The pixels the context draws into, or null (information context, empty).
    QImage* GetSurface() const;
    bool IsMonochrome() const;

    // Selection. Each returns the object selected before, or null when the object is empty
    // (nothing changes then).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    CPen* GetCurrentPen() const { return m_state.pen; }
    CBrush* GetCurrentBrush() const { return m_state.brush; }
    CFont* GetCurrentFont() const { return m_state.font; }
    CBitmap* GetCurrentBitmap() const { return m_bitmap; }
    CPalette* GetCurrentPalette() const { return m_state.palette; }

    // Attributes; each setter returns the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    int SetROP2(int rop2);
    int GetROP2() const { return m_state.rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.fillMode; }
    int SetArcDirection(int direction);
    int GetArcDirection() const { return m_state.arcDirection; }
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_state.stretchMode; }

    // World transform (only in GM_ADVANCED; GM_COMPATIBLE is refused while it is not the
    // identity). In GM_ADVANCED, rectangles and ellipses include their right and bottom edges.
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const { return m_state.graphicsMode; }
    BOOL SetWorldTransform(const XFORM* xform);
    BOOL GetWorldTransform(XFORM* xform) const;
    BOOL ModifyWorldTransform(const XFORM* xform, DWORD mode);

    // Page space: map mode, window and viewport.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CPoint OffsetViewportOrg(int dx, int dy);
    // Extents take effect in MM_ISOTROPIC and MM_ANISOTROPIC only.
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const { return m_state.windowExt; }
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const { return m_state.viewportExt; }
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;

    // Clipping (rectangles in logical units; the clip region itself is kept in device units).
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);
    // Null removes the clip region.
    int SelectClipRgn(std::nullptr_t);
    int GetClipBox(RECT* rect) const;
    BOOL PtVisible(int x, int y) const;

    // Saved states: SaveDC returns the level; RestoreDC(-1) restores the last one.
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    int GetDeviceCaps(int index) const;

    // Lines and curves.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.position; }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL PolyBezier(const POINT* points, int count);
    BOOL PolyBezierTo(const POINT* points, int count);
    // Arcs take their start and end from radial points and follow the arc direction.
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Arc(const RECT* rect, POINT start, POINT end);
    BOOL ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL ArcTo(const RECT* rect, POINT start, POINT end);

    // Filled shapes: outlined with the pen, filled with the brush.
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* rect);
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT* rect);
    BOOL RoundRect(int l, int t, int r, int b, int width, int height);
    BOOL RoundRect(const RECT* rect, POINT corner);
    BOOL Polygon(const POINT* points, int count);
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);

    // Rectangles without the pen.
    void FillRect(const RECT* rect, CBrush* brush);
    // Fills with the colour; like the class library, leaves the background colour at color.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT* rect);
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);

    // Pixels (logical coordinates). GetPixel gives CLR_INVALID outside the surface or clip.
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Paths. While a path is open, drawing calls add figures to it instead of drawing.
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL StrokePath();
    BOOL FillPath();
    BOOL StrokeAndFillPath();
    // With count 0, the number of points; otherwise copies up to count points (logical
    // units) and their PT_* types and returns how many, or -1 when count is too small.
    int GetPath(POINT* points, BYTE* types, int count) const;

    // Text.
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    // TextOut that may leave the run waiting in batch, to be drawn with the runs given after it
    // (see CTextBatch): a run of glyphs only (transparent background, no underline, strike-out
    // or escapement, at its point rather than the current position, glyphs small enough for
    // the glyph cache) on a colour surface whose transform only moves. Any other run draws
    // what waits first, then itself. What waits must be drawn (DrawBatch) before anything else
    // draws on the surface or another bitmap is selected.
    BOOL TextOut(int x, int y, LPCTSTR text, int count, CTextBatch* batch);
    void DrawBatch(CTextBatch* batch);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count,
                    const int* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text,
                    const int* dx = nullptr);
    // Lines broken at '\n' (and at word ends with DT_WORDBREAK), aligned in the rectangle;
    // returns the text height. DT_CALCRECT only measures, setting the rectangle's size.
    int DrawText(LPCTSTR text, int count, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextExtentPoint32(LPCTSTR text, int count, SIZE* size) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    // What TextOut(0, 0, text) covers at most, from one look at each character (logical units,
    // exclusive ends; a run drawn at (x, y) covers them moved by x and y):
    // - width: the run's advance, as GetTextExtentPoint32;
    // - left to right, when hasColumns: the glyphs' outlines where they are placed, the whole
    //   run with the font's underline or strike-out or an opaque background; not told when the
    //   font turns its text, the run starts at the current position or there is no text;
    // - top to bottom, when hasRows: the glyphs' outlines, the font's underline and strike-out,
    //   an opaque background; not told when the font turns its text or there is no text.
    struct TextRunExtent {
        int width = 0;
        bool hasColumns = false;
        int left = 0;
        int right = 0;
        bool hasRows = false;
        int top = 0;
        int bottom = 0;
    };
    TextRunExtent MeasureTextRun(LPCTSTR text, int count) const;
    // As MeasureTextRun's rows for every text of ASCII letters (A-Z, a-z) at once, drawn at y:
    // the rows that any of them may paint, read without a look at the text. FALSE when the font
    // turns its text.
    BOOL GetLetterRows(int y, int* top, int* bottom) const;
    BOOL GetCharWidth(UINT first, UINT last, int* buffer) const;
    int GetTextFace(int count, LPTSTR faceName) const;

    // Blits, in logical coordinates of each context.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    // Where the monochrome mask is 1 the foreground operation applies, where it is 0 the
    // background one (the high byte of rop4). A null mask is a plain BitBlt.
    BOOL MaskBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, CBitmap* mask,
                 int xMask, int yMask, DWORD rop4);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Packed-DIB output: bits follow the header's layout (bottom-up unless the height is
    // negative). Return the number of scan lines drawn, 0 on failure.
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                          UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                          UINT usage);
    int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                      DWORD rop);
    // StretchDIBits from a DIB already converted to an image (rows top-down; top is the
    // image row of the source's top, a negative source extent mirrors).
    void StretchImage(int x, int y, int width, int height, const QImage& image, int xSrc, int top,
                      int srcWidth, int srcHeight, DWORD rop);

    // The combined logical-to-device transform (world, then page).
    QTransform GetDeviceTransform() const;

private:
    enum class Kind { None, Memory, Image, Information };

    struct State {
        CPen* pen = nullptr;
        CBrush* brush = nullptr;
        CFont* font = nullptr;
        CPalette* palette = nullptr;
        // Copies of the selected objects' data, so drawing never reads a deleted object.
        int penStyle = PS_SOLID;
        int penWidth = 1;
        int penCap = PS_ENDCAP_ROUND;
        int penJoin = PS_JOIN_ROUND;
        COLORREF penColor = 0;
        UINT brushStyle = BS_SOLID;
        int brushHatch = 0;
        COLORREF brushColor = 0xFFFFFF;
        std::shared_ptr<const CFontFace> fontFace;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int fillMode = ALTERNATE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int stretchMode = BLACKONWHITE;
        int graphicsMode = GM_COMPATIBLE;
        QTransform world;
        int mapMode = MM_TEXT;
        CPoint windowOrg;
        CPoint viewportOrg;
        CSize windowExt{1, 1};
        CSize viewportExt{1, 1};
        std::optional<QRegion> clip; // device units; none = whole surface
        CPoint position;
    };

    void Reset();
    void SelectDefaultObjects();
    void SetBitmapInternal(CBitmap* bitmap);
    friend class CBitmap;
    void BitmapDestroyed(CBitmap* bitmap);

    // Coordinates.
    QTransform PageTransform() const;
    // Whether the device transform only moves the glyphs of face and they are drawn from Qt's
    // glyph cache; offset is then the transform's offset.
    bool GlyphsOnlyMove(const CFontFace& face, QPointF* offset) const;
    QPointF ToDevice(double x, double y) const;
    QPoint ToDevicePoint(int x, int y) const;
    QRect ToDeviceRect(const RECT& rect) const;
    bool InclusiveBoxes() const { return m_state.graphicsMode == GM_ADVANCED; }
    QRectF ShapeBox(int l, int t, int r, int b) const;
    bool Clockwise() const;
    QRect VisibleBounds() const;
    // The clip region, or the whole surface when there is none.
    QRegion CurrentClip() const;
    QRect DeviceBounds(const QRectF& r, double margin) const;
    bool PixelVisible(int x, int y) const;
    // Colours on this surface (black and white on a monochrome one).
    COLORREF SurfaceColor(COLORREF color) const;

    // Rendering in device space.
    bool PenIsNull() const;
    bool BrushIsNull() const;
    double DevicePenWidth() const;
    template <typename Plot>
    void WalkThinPolyline(const QPolygon& points, bool closed, Plot&& plot) const;
    // Whether a shape with those parts is one solid part (a solid brush area alone or a wide pen
    // alone) under a raster operation the surface painter has.
    bool PaintsOnePart(bool fill, bool stroke, double penWidth) const;
    // The mask a shape reaching over reach is rendered into within bounds, cleared: the
    // context's kept canvas, or spare for a path too far past what is visible for it.
    CMaskCanvas& BeginMask(const QRectF& reach, const QRect& bounds,
                           std::optional<CMaskCanvas>* spare);
    void RenderPen(const CGdiPath& path, CMaskCanvas* mask) const;
    void Composite(const CMaskCanvas& mask, bool brushOnlyPatBlt);
    void DrawShape(const CGdiPath& shape, bool fill, bool stroke);
    void DrawThinOutline(const CGdiPath& shape);
    // box: the points' bounding box.
    void PlotThinFigure(const QPolygon& points, bool closed, const QRect& box);
    // Whether a thin figure within box is stored straight onto the surface (StepThinFigure).
    bool StoresThinFigure(const QRect& box) const;
    bool PaintClosedCurves(const CGdiPath& shape, double margin, bool stroke);
    bool FillPixelRectangle(int l, int t, int r, int b);
    void FillRectWith(const RECT& rect, UINT style, int hatch, COLORREF color);
    void FillRect(const RECT& rect, CBrush* brush);
    BOOL RenderPath(bool fill, bool stroke);

    // While a path is open, shapes join it instead of being drawn.
    bool Recording() const { return m_pathOpen; }

    // Text.
    void DrawTextRun(int x, int y, const char16_t* text, int count, const int* dx,
                     const RECT* opaqueRect, UINT options);
    void AddTextToPath(double x, double y, const char16_t* text, int count, const int* dx);
    CSize TextExtentOf(const char16_t* text, int count) const;
    const CFontFace& Face() const;

    // Blits in device space.
    QRect DeviceBlitRect(int x, int y, int width, int height, bool* mirrorX, bool* mirrorY) const;
    // The source of a blit: its full extent, and the pixels of the part that exists (at
    // offset inside the extent); the rest reads as black.
    struct BlitSource {
        QImage pixels;
        QPoint offset;
        QSize extent;
        // The extent of image; target: the surface the blit writes to.
        static BlitSource Of(const QImage& image, const QRect& extent, const QImage* target);
        QRgb At(int sx, int sy) const;
    };
    BlitSource SourceFor(const CDC* src, const QRect& srcRect) const;
    void Smooth(BlitSource* source, const QSize& size) const;
    void Blit(const QRect& dest, const BlitSource* source, bool mirrorX, bool mirrorY, DWORD rop,
              const QImage* mask, QPoint maskOrigin, DWORD backRop);

    Kind m_kind = Kind::None;
    QImage* m_image = nullptr;   // attached image
    CBitmap* m_bitmap = nullptr; // selected bitmap of a memory context
    std::unique_ptr<CBitmap> m_defaultBitmap;
    State m_state;
    std::vector<State> m_saved;
    bool m_pathOpen = false;
    bool m_pathDone = false;
    CGdiPath m_path;
    // The ellipse being drawn, its storage kept between calls.
    CGdiPath m_shape;
    // Paints areas onto the surface, kept open between calls.
    std::unique_ptr<CSurfacePainter> m_painter;
    // The mask of shapes that are combined through a raster operation, kept between calls.
    std::unique_ptr<CMaskCanvas> m_mask;
    // Scans closed figures of curves (ellipses) in the copy mode, its buffers kept.
    std::unique_ptr<CCurveRaster> m_curves;
};

// Calls fn for every point of the line from (x1, y1) to (x2, y2) except the last one, in the
// order and with the pixels LineTo draws.
void LineDDA(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& fn);
