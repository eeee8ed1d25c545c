// The device context's text: output positioned by the text alignment (the baseline
// included), the opaque background cell, escapement, underline and strike-out, glyph outlines
// inside paths, DrawText, and measuring through the font's integer advance widths. Glyphs are
// placed at the same integer advances that GetTextExtent adds up, so what is measured is what
// is drawn.
#include "platform/DC.h"

#include "platform/FontFace.h"
#include "platform/Raster.h"
#include "platform/SurfacePainter.h"
#include "platform/TextBatch.h"

#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <cmath>

using namespace gdiraster;

namespace {

struct PlacedGlyph {
    int font;
    quint32 index;
    int x; // offset from the start of the run
};

// Most runs are a word or one character: their glyphs stay on the stack.
using PlacedGlyphs = QVarLengthArray<PlacedGlyph, 32>;

// Glyphs and their positions; advances come from dx when given (one per UTF-16 unit).
void PlaceGlyphs(const CFontFace& face, const char16_t* text, int count, const int* dx,
                 PlacedGlyphs* glyphs, int* width) {
    int x = 0;
    int unit = 0;
    glyphs->clear();
    glyphs->reserve(std::max(count, 0));
    CFontFace::ForEachCharacter(text, count, [&](char32_t ch, int units) {
        const CFontFace::Glyph g = face.GetGlyph(ch);
        glyphs->append({g.font, g.index, x});
        if (dx) {
            for (int i = 0; i < units; ++i)
                x += dx[unit + i];
        } else {
            x += g.advance;
        }
        unit += units;
    });
    *width = x;
}

// Qt fills a glyph as an outline, instead of drawing it from its glyph cache, when it is larger
// than 64 pixels on the device or the transformation shears it.
bool FilledAsOutlines(const CFontFace& face, const QTransform& transform) {
    constexpr double kLargestCachedGlyph = 64;
    const double em = face.GetEmSize();
    return transform.type() > QTransform::TxRotate ||
           em * em * std::abs(transform.determinant()) > kLargestCachedGlyph * kLargestCachedGlyph;
}

double EscapementDegrees(const CFontFace& face) {
    return face.GetLogFont().lfEscapement / 10.0;
}

// The run's local frame: origin at the reference point, x along the escapement; returns the
// start of the glyphs and the baseline in that frame.
QPointF TextOrigin(UINT align, const TEXTMETRIC& tm, int width) {
    double x = 0;
    const UINT horizontal = align & TA_CENTER;
    if (horizontal == TA_RIGHT)
        x = -width;
    else if (horizontal == TA_CENTER)
        x = -width / 2;
    double baseline = tm.tmAscent;
    const UINT vertical = align & TA_BASELINE;
    if (vertical == TA_BASELINE)
        baseline = 0;
    else if (vertical == TA_BOTTOM)
        baseline = -tm.tmDescent;
    return {x, baseline};
}

} // namespace

CSize CDC::TextExtentOf(const char16_t* text, int count) const {
    const CFontFace& face = Face();
    const int width = text && count > 0 ? face.GetTextWidth(text, count) : 0;
    return {width, face.GetTextMetrics().tmHeight};
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    return TextExtentOf(text, count);
}

CSize CDC::GetTextExtent(const CString& text) const {
    return TextExtentOf(text.GetString(), text.GetLength());
}

BOOL CDC::GetTextExtentPoint32(LPCTSTR text, int count, SIZE* size) const {
    if (!size || count < 0)
        return FALSE;
    *size = TextExtentOf(text, count);
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics || !IsCreated())
        return FALSE;
    *metrics = Face().GetTextMetrics();
    return TRUE;
}

namespace {

// The rows (logical) a run drawn at y paints whose glyphs' outlines cover inkTop to inkBottom
// from the baseline: with the font's underline and strike-out and an opaque background.
void TextRows(const CFontFace& face, int bkMode, UINT textAlign, int inkTop, int inkBottom, int y,
              int* top, int* bottom) {
    const TEXTMETRIC& tm = face.GetTextMetrics();
    if (tm.tmUnderlined)
        inkBottom = std::max(inkBottom, face.GetUnderlinePosition() + face.GetLineThickness());
    if (tm.tmStruckOut)
        inkTop = std::min(inkTop, -face.GetStrikeOutPosition());
    if (bkMode == OPAQUE) {
        inkTop = std::min(inkTop, -tm.tmAscent);
        inkBottom = std::max(inkBottom, tm.tmDescent);
    }
    const int baseline = y + static_cast<int>(TextOrigin(textAlign, tm, 0).y());
    *top = baseline + inkTop;
    *bottom = baseline + inkBottom;
}

} // namespace

BOOL CDC::GetLetterRows(int y, int* top, int* bottom) const {
    if (!top || !bottom || !IsCreated())
        return FALSE;
    const CFontFace& face = Face();
    if (EscapementDegrees(face) != 0)
        return FALSE;
    const auto [inkTop, inkBottom] = face.GetLetterInk();
    TextRows(face, m_state.bkMode, m_state.textAlign, inkTop, inkBottom, y, top, bottom);
    return TRUE;
}

CDC::TextRunExtent CDC::MeasureTextRun(LPCTSTR text, int count) const {
    TextRunExtent run;
    if (!text || count <= 0)
        return run;
    const CFontFace& face = Face();
    int inkLeft = INT_MAX;
    int inkRight = INT_MIN;
    int inkTop = INT_MAX;
    int inkBottom = INT_MIN;
    int place = 0;
    CFontFace::ForEachCharacter(text, count, [&](char32_t ch, int) {
        const CFontFace::InkColumns ink = face.GetInkColumns(ch);
        if (ink.from < ink.to) {
            inkLeft = std::min(inkLeft, place + ink.from);
            inkRight = std::max(inkRight, place + ink.to);
        }
        inkTop = std::min(inkTop, ink.inkTop);
        inkBottom = std::max(inkBottom, ink.inkBottom);
        place += ink.advance;
    });
    run.width = place;
    if (!IsCreated() || EscapementDegrees(face) != 0)
        return run;
    run.hasRows = true;
    TextRows(face, m_state.bkMode, m_state.textAlign, inkTop, inkBottom, 0, &run.top, &run.bottom);
    // A run drawn from the current position does not start at x.
    if ((m_state.textAlign & TA_UPDATECP) != 0)
        return run;
    const TEXTMETRIC& tm = face.GetTextMetrics();
    if (tm.tmUnderlined || tm.tmStruckOut || m_state.bkMode == OPAQUE || inkLeft > inkRight) {
        inkLeft = std::min(inkLeft, 0);
        inkRight = std::max(inkRight, place);
    }
    const int start = static_cast<int>(TextOrigin(m_state.textAlign, tm, place).x());
    run.hasColumns = true;
    run.left = start + inkLeft;
    run.right = start + inkRight;
    return run;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, int* buffer) const {
    if (!buffer || last < first || !IsCreated())
        return FALSE;
    const CFontFace& face = Face();
    for (UINT ch = first; ch <= last; ++ch)
        buffer[ch - first] = face.GetCharWidth(static_cast<char32_t>(ch));
    return TRUE;
}

int CDC::GetTextFace(int count, LPTSTR faceName) const {
    const char16_t* name = Face().GetLogFont().lfFaceName;
    int n = 0;
    while (n < LF_FACESIZE && name[n])
        ++n;
    if (!faceName || count <= 0)
        return n + 1;
    const int copied = std::min(n, count - 1);
    std::copy(name, name + copied, faceName);
    faceName[copied] = 0;
    return copied;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text.GetString(), text.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text,
                     const int* dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()),
                      dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count,
                     const int* dx) {
    if (!IsCreated() || (count > 0 && !text))
        return FALSE;
    const bool updateCP = (m_state.textAlign & TA_UPDATECP) != 0;
    if (updateCP) {
        x = m_state.position.x;
        y = m_state.position.y;
    }
    const int n = static_cast<int>(count);
    if (Recording())
        AddTextToPath(x, y, text, n, dx);
    else
        DrawTextRun(x, y, text, n, dx, rect, options);
    if (updateCP) {
        int width = 0;
        PlacedGlyphs glyphs;
        PlaceGlyphs(Face(), text, n, dx, &glyphs, &width);
        m_state.position.x += width;
    }
    return TRUE;
}

void CDC::DrawTextRun(int x, int y, const char16_t* text, int count, const int* dx,
                      const RECT* opaqueRect, UINT options) {
    QImage* surface = GetSurface();
    if (!surface)
        return;
    if (opaqueRect && (options & ETO_OPAQUE))
        FillRectWith(*opaqueRect, BS_SOLID, 0, m_state.bkColor);
    if (count <= 0)
        return;
    const CFontFace& face = Face();
    const TEXTMETRIC& tm = face.GetTextMetrics();
    int width = 0;
    PlacedGlyphs glyphs;
    PlaceGlyphs(face, text, count, dx, &glyphs, &width);
    const QPointF origin = TextOrigin(m_state.textAlign, tm, width);

    // The surface's painter stays open from run to run (beginning one costs about a quarter of
    // a short run); it is left with no transform, as the figures that share it expect.
    QPainter& painter = m_painter->Open(surface);
    QRegion clip = m_state.clip ? *m_state.clip : QRegion(surface->rect());
    if (opaqueRect && (options & ETO_CLIPPED))
        clip &= QRegion(ToDeviceRect(*opaqueRect));
    if (clip.rectCount() == 1)
        m_painter->ClipTo(clip.boundingRect());
    else
        m_painter->ClipTo(clip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QTransform local = QTransform::fromTranslate(x, y);
    local.rotate(-EscapementDegrees(face));
    const QTransform transform = local * GetDeviceTransform();
    // A run only moved on the device is drawn at positions moved here, by the same sums the
    // painter would make with the transform, so the painter keeps no transform to set and
    // reset. Glyphs filled as outlines take the transform, as the outlines' own coordinates
    // would be summed in another order.
    const bool moved =
        transform.type() <= QTransform::TxTranslate && !FilledAsOutlines(face, transform);
    const QPointF shift = moved ? QPointF(transform.dx(), transform.dy()) : QPointF();
    if (!moved)
        painter.setTransform(transform);

    const QRectF cell(origin.x(), origin.y() - tm.tmAscent, width, tm.tmHeight);
    if (m_state.bkMode == OPAQUE)
        painter.fillRect(cell.translated(shift),
                         QColor::fromRgb(ToRgb(SurfaceColor(m_state.bkColor))));
    const QRgb rgb = ToRgb(SurfaceColor(m_state.textColor));
    // The same pen object from run to run of one colour, which the painter does not set up
    // again; the glyphs take only its colour.
    painter.setPen(m_painter->Pen(rgb, 1, Qt::SquareCap, Qt::BevelJoin));
    // One glyph run per font in use.
    QVarLengthArray<quint32, 32> indexes;
    QVarLengthArray<QPointF, 32> positions;
    for (int font = 0; font < face.GetFontCount(); ++font) {
        indexes.clear();
        positions.clear();
        for (const PlacedGlyph& g : glyphs) {
            if (g.font != font)
                continue;
            indexes.append(g.index);
            positions.append(QPointF(origin.x() + g.x, origin.y()) + shift);
        }
        if (indexes.isEmpty())
            continue;
        if (FilledAsOutlines(face, transform))
            face.ResetOutlineTransform(font);
        QGlyphRun run;
        run.setRawFont(face.GetRawFont(font));
        run.setRawData(indexes.constData(), positions.constData(),
                       static_cast<int>(indexes.size()));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    const QColor color = QColor::fromRgb(rgb);
    const int thickness = face.GetLineThickness();
    if (tm.tmUnderlined)
        painter.fillRect(
            QRectF(origin.x(), origin.y() + face.GetUnderlinePosition(), width, thickness)
                .translated(shift),
            color);
    if (tm.tmStruckOut)
        painter.fillRect(
            QRectF(origin.x(), origin.y() - face.GetStrikeOutPosition(), width, thickness)
                .translated(shift),
            color);
    if (!moved)
        painter.resetTransform();
    if (IsMonochrome()) {
        // Antialiased edges become black or white on a monochrome surface.
        const QRect area =
            transform.mapRect(cell).toAlignedRect().adjusted(-2, -2, 2, 2) & surface->rect();
        for (int yy = area.top(); yy <= area.bottom(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(surface->scanLine(yy));
            for (int xx = area.left(); xx <= area.right(); ++xx)
                line[xx] = ToRgb(ToMonochrome(ToColorRef(line[xx])));
        }
    }
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count, CTextBatch* batch) {
    if (!batch)
        return TextOut(x, y, text, count);
    QImage* surface = IsCreated() && !Recording() && text && count > 0 ? GetSurface() : nullptr;
    const CFontFace* face = surface ? m_state.fontFace.get() : nullptr;
    QPointF offset;
    const bool joins = face && (m_state.textAlign & TA_UPDATECP) == 0 && m_state.bkMode != OPAQUE &&
                       !face->GetTextMetrics().tmUnderlined &&
                       !face->GetTextMetrics().tmStruckOut && EscapementDegrees(*face) == 0 &&
                       GlyphsOnlyMove(*face, &offset) && !IsMonochrome();
    if (!joins) {
        DrawBatch(batch);
        return TextOut(x, y, text, count);
    }
    const QRgb color = ToRgb(SurfaceColor(m_state.textColor));
    QRegion clip = m_state.clip ? *m_state.clip : QRegion(surface->rect());
    if (!batch->Holds(surface, face, color, clip)) {
        DrawBatch(batch);
        batch->m_surface = surface;
        batch->m_face = m_state.fontFace;
        batch->m_color = color;
        batch->m_clip = std::move(clip);
    }
    int width = 0;
    PlacedGlyphs glyphs;
    PlaceGlyphs(*face, text, count, nullptr, &glyphs, &width);
    const QPointF origin = TextOrigin(m_state.textAlign, face->GetTextMetrics(), width);
    // The sums DrawTextRun makes for a run only moved: the run's point moved by the device's
    // offset, then each glyph's place in the run.
    const QPointF shift(x + offset.x(), y + offset.y());
    // A run's glyphs font by font, as the run alone draws them (most runs have one font).
    int lastFont = 0;
    for (const PlacedGlyph& g : glyphs)
        lastFont = std::max(lastFont, g.font);
    for (int font = 0; font <= lastFont; ++font)
        for (const PlacedGlyph& g : glyphs)
            if (g.font == font)
                batch->m_glyphs.push_back(
                    {font, g.index, QPointF(origin.x() + g.x, origin.y()) + shift});
    return TRUE;
}

bool CDC::GlyphsOnlyMove(const CFontFace& face, QPointF* offset) const {
    // Most contexts have no world transform and equal extents: their page transform has a scale
    // of exactly 1, so its offset is read here without building it, and moving changes no
    // glyph's size.
    const CSize& window = m_state.windowExt;
    const CSize& viewport = m_state.viewportExt;
    if (window.cx == viewport.cx && window.cy == viewport.cy && window.cx != 0 && window.cy != 0 &&
        m_state.world.isIdentity()) {
        *offset = QPointF(static_cast<double>(m_state.viewportOrg.x) - m_state.windowOrg.x,
                          static_cast<double>(m_state.viewportOrg.y) - m_state.windowOrg.y);
        return !FilledAsOutlines(face, QTransform());
    }
    const QTransform device = GetDeviceTransform();
    *offset = QPointF(device.dx(), device.dy());
    return device.type() <= QTransform::TxTranslate && !FilledAsOutlines(face, device);
}

void CDC::DrawBatch(CTextBatch* batch) {
    if (!batch || batch->IsEmpty())
        return;
    // Qt's painter is set up for the first stretch it draws.
    QPainter* painter = nullptr;
    // One glyph run for each stretch of glyphs of one font.
    const auto& glyphs = batch->m_glyphs;
    for (qsizetype from = 0; from < glyphs.size();) {
        const int font = glyphs[from].font;
        qsizetype to = from;
        while (to < glyphs.size() && glyphs[to].font == font)
            ++to;
        if (batch->BlendGlyphs(from, to)) {
            from = to;
            continue;
        }
        if (!painter) {
            painter = &m_painter->Open(batch->m_surface);
            if (batch->m_clip.rectCount() == 1)
                m_painter->ClipTo(batch->m_clip.boundingRect());
            else
                m_painter->ClipTo(batch->m_clip);
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->setPen(m_painter->Pen(batch->m_color, 1, Qt::SquareCap, Qt::BevelJoin));
        }
        batch->m_indexes.clear();
        batch->m_positions.clear();
        for (qsizetype i = from; i < to; ++i) {
            batch->m_indexes.push_back(glyphs[i].index);
            batch->m_positions.push_back(glyphs[i].at);
        }
        QGlyphRun run;
        run.setRawFont(batch->m_face->GetRawFont(font));
        run.setRawData(batch->m_indexes.data(), batch->m_positions.data(),
                       static_cast<int>(to - from));
        painter->drawGlyphRun(QPointF(0, 0), run);
        from = to;
    }
    batch->m_glyphs.clear();
}

void CDC::AddTextToPath(double x, double y, const char16_t* text, int count, const int* dx) {
    const CFontFace& face = Face();
    const TEXTMETRIC& tm = face.GetTextMetrics();
    int width = 0;
    PlacedGlyphs glyphs;
    PlaceGlyphs(face, text, count, dx, &glyphs, &width);
    const QPointF origin = TextOrigin(m_state.textAlign, tm, width);
    QTransform local = QTransform::fromTranslate(x, y);
    local.rotate(-EscapementDegrees(face));
    // An opaque background adds the text cell first, as its own figure.
    if (m_state.bkMode == OPAQUE) {
        const QRectF cell(origin.x(), origin.y() - tm.tmAscent, width, tm.tmHeight);
        m_path.MoveTo(local.map(cell.topLeft()));
        m_path.LineTo(local.map(cell.bottomLeft()), {});
        m_path.LineTo(local.map(cell.bottomRight()), {});
        m_path.LineTo(local.map(cell.topRight()), {});
        m_path.CloseFigure();
    }
    for (const PlacedGlyph& g : glyphs) {
        face.ResetOutlineTransform(g.font);
        const QPainterPath outline = face.GetRawFont(g.font).pathForGlyph(g.index);
        const QTransform at = QTransform::fromTranslate(origin.x() + g.x, origin.y()) * local;
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            const QPointF p = at.map(QPointF(e.x, e.y));
            if (e.isMoveTo()) {
                m_path.CloseFigure();
                m_path.MoveTo(p);
            } else if (e.isLineTo()) {
                m_path.LineTo(p, p);
            } else if (e.isCurveTo() && i + 2 < outline.elementCount()) {
                const QPainterPath::Element c2 = outline.elementAt(i + 1);
                const QPainterPath::Element end = outline.elementAt(i + 2);
                m_path.BezierTo(p, at.map(QPointF(c2.x, c2.y)), at.map(QPointF(end.x, end.y)), p);
                i += 2;
            }
        }
        m_path.CloseFigure();
    }
}

// DrawText.

namespace {

// Removes '&' prefix marks ("&&" stands for one '&').
std::u16string StripPrefixes(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

int CDC::DrawText(const CString& text, RECT* rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCTSTR text, int count, RECT* rect, UINT format) {
    if (!rect || !text || !IsCreated())
        return 0;
    if (count < 0)
        count = static_cast<int>(std::u16string_view(text).size());
    std::u16string all(text, static_cast<size_t>(count));
    if (!(format & DT_NOPREFIX))
        all = StripPrefixes(all);
    const CFontFace& face = Face();
    const int lineHeight = face.GetTextMetrics().tmHeight;
    const int maxWidth = rect->right - rect->left;
    auto widthOf = [&](const std::u16string& s) {
        return face.GetTextWidth(s.data(), static_cast<int>(s.size()));
    };

    std::vector<std::u16string> lines;
    if (format & DT_SINGLELINE) {
        std::u16string line;
        for (char16_t c : all)
            if (c != u'\r' && c != u'\n')
                line.push_back(c);
        lines.push_back(line);
    } else {
        std::u16string line;
        for (char16_t c : all) {
            if (c == u'\r')
                continue;
            if (c == u'\n') {
                lines.push_back(line);
                line.clear();
                continue;
            }
            line.push_back(c);
            if ((format & DT_WORDBREAK) && line.size() > 1 && widthOf(line) > maxWidth) {
                // Break after the last space when there is one, else before this character.
                const size_t space = line.find_last_of(u' ', line.size() - 2);
                const size_t cut = space != std::u16string::npos ? space + 1 : line.size() - 1;
                std::u16string head = line.substr(0, cut);
                while (!head.empty() && head.back() == u' ')
                    head.pop_back();
                lines.push_back(head);
                line = line.substr(cut);
            }
        }
        lines.push_back(line);
    }

    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, widthOf(line));
        if (!(format & DT_WORDBREAK) || widest > maxWidth)
            rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (rect->top + rect->bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const int saved = SaveDC();
    SetTextAlign(TA_LEFT | TA_TOP);
    if (!(format & DT_NOCLIP))
        IntersectClipRect(rect);
    for (const auto& line : lines) {
        const int w = widthOf(line);
        int left = rect->left;
        if (format & DT_CENTER)
            left = (rect->left + rect->right - w) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - w;
        TextOut(left, top, line.data(), static_cast<int>(line.size()));
        top += lineHeight;
    }
    RestoreDC(saved);
    return height;
}
