// The ink commands. While the sender draws, CCmdInkBegin (0x403) shows the new stroke on the
// receiver, one CCmdInkPoint (0x404) per point extends it and CCmdInkEnd (0x405) takes it
// away again: that live stroke is drawn on the window only. CCmdInkStroke (0x401) then adds
// the finished stroke to the page, and CCmdInkErase (0x402) erases under the sender's eraser
// rectangle. Coordinates are document twips.
#pragma once

#include "platform/Rect.h"
#include "protocol/CmdPoint.h"

#include <memory>

class CInkStroke;

class CCmdInkStroke : public CPeerCommand {
public:
    CCmdInkStroke();
    // Copies the stroke, so the queued command never refers to the page's strokes.
    CCmdInkStroke(int type, int width, COLORREF color, const CInkStroke& stroke);
    ~CCmdInkStroke() override;
    // The type picks the stroke's class; the width and colour of the stroke's own record are
    // the ones it keeps. An unknown type, a stroke without points or coordinates beyond the
    // page items' bound refuse the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Adds the stroke to the receiver's page (once: the page takes it over).
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nStrokeType = 0;
    int m_nWidth = 0;
    COLORREF m_crColor = 0;
    std::unique_ptr<CInkStroke> m_pStroke;
};

class CCmdInkErase : public CPeerCommand {
public:
    CCmdInkErase() : CCmdInkErase(CRect(0, 0, 0, 0)) {}
    explicit CCmdInkErase(const CRect& eraser);
    // Corners beyond the ink bounds, or a rectangle that is not normalised, refuse the
    // message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CRect m_rcEraser;
};

class CCmdInkBegin : public CPeerCommand {
public:
    CCmdInkBegin();
    explicit CCmdInkBegin(const CInkStroke& stroke);
    ~CCmdInkBegin() override;
    // As CCmdInkStroke's stroke, without the leading width and colour.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // The stroke becomes the peer's live stroke on the control.
    int Execute(CVornaZxCtrl* ctrl) override;

    std::unique_ptr<CInkStroke> m_pStroke;
};

class CCmdInkPoint : public CCmdPoint {
public:
    CCmdInkPoint() : CCmdInkPoint(0, 0) {}
    CCmdInkPoint(int x, int y);
    // A point beyond the ink bounds refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    // Extends the live stroke; nothing without one.
    int Execute(CVornaZxCtrl* ctrl) override;
};

class CCmdInkEnd : public CPeerCommand {
public:
    CCmdInkEnd();
    // The live stroke goes; the page keeps nothing of it.
    int Execute(CVornaZxCtrl* ctrl) override;
};
