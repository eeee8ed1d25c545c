/*
 * Keeps a frame and the group of text inside it in step: loading, storing, measuring, placing,
 * drawing and formatting handle the frame's own part and pass the call on to the group. Layout has
 * a fixed order: Measure sizes the group and derives the frame from it, SetPosition places the
 * group with those sizes, and Draw uses the resulting coordinates. Without a group, layout,
 * drawing and hit testing leave the group step out, while Store makes an empty group first.
 */
#include "richtext/elements/TextFrameElement.h"

#include "objects/gdi/StyledFrame.h"
#include "objects/gdi/Units.h"
#include "platform/Archive.h"
#include "richtext/elements/InlineGroup.h"

#include <algorithm>

namespace {

constexpr int kUnderlineStyle = 2;
// Room around the group: the underline style's inset and margin, the box styles' grid.
constexpr int kUnderlineInset = 52;
constexpr int kUnderlineMargin = 105;
constexpr int kUnderlineRise = 78;
constexpr int kBoxMargin = 420;
constexpr int kBoxGrid = 210;

} // namespace

CTextFrameElement::CTextFrameElement(CIkoDoc* document, CBoardObject* parent)
    : CInlineElement(document, parent) {
    SetKind(kElemTextFrame);
}

CTextFrameElement::~CTextFrameElement() = default;

// A frame that lies in no block gives its group level 1.
BYTE CTextFrameElement::GetGroupLevel() const {
    const CElementBlock* block = GetBlock();
    return block ? block->GetChildLevel() : BYTE(1);
}

CInlineGroup* CTextFrameElement::CreateGroup() {
    m_pGroup = std::make_unique<CInlineGroup>(GetDocument(), this, GetGroupLevel());
    CountStoredChange();
    return m_pGroup.get();
}

void CTextFrameElement::Load(CArchive& ar, int schema) {
    // Checked before anything is read, so a record nested too deeply ends in an exception instead
    // of recursing further through the group's Load.
    if (CInlineGroup::GetNestingDepth(GetBlock()) >= CInlineGroup::kMaxNesting)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The base Load may already have changed the format when a later read throws, so the old one
    // is kept for the catch block. The other values wait in locals and need no undoing.
    const CCharFormat format = GetFormat();
    int style = 0;
    WORD linkKind = 0;
    WORD secondKind = 0;
    CString linkTarget;
    CString secondText;
    COLORREF colour = 0;
    auto group = std::make_unique<CInlineGroup>(GetDocument(), this, GetGroupLevel());
    try {
        CInlineElement::Load(ar, schema);
        ar >> style >> linkKind >> linkTarget >> secondKind >> secondText >> colour;
        group->Load(ar, schema);
    } catch (...) {
        SetFormat(format);
        throw;
    }
    // The whole record has been read by now, so fields and group are replaced together.
    SetStyle(style);
    SetLinkKind(linkKind);
    SetLinkTarget(linkTarget);
    SetSecondKind(secondKind);
    SetSecondText(secondText);
    SetColor(colour);
    m_pGroup = std::move(group);
    CountStoredChange();
}

void CTextFrameElement::Store(CArchive& ar, int schema) {
    CInlineElement::Store(ar, schema);
    ar << GetStyle() << GetLinkKind() << GetLinkTarget() << GetSecondKind() << GetSecondText()
       << GetColor();
    // Load expects a group at the end of every record, so a frame without one gets an empty group
    // in its own format. Storing such a frame therefore changes it and counts as a change.
    if (!m_pGroup)
        CreateGroup()->InitEmpty(GetFormat());
    m_pGroup->Store(ar, schema);
}

void CTextFrameElement::RegisterFormats(int mode) {
    CInlineElement::RegisterFormats(mode);
    if (m_pGroup)
        m_pGroup->RegisterFormats(mode);
}

void CTextFrameElement::MarkImagesUsed(int mode) {
    if (m_pGroup)
        m_pGroup->MarkImagesUsed(mode);
}

void CTextFrameElement::Measure() {
    if (!m_pGroup)
        return;
    m_pGroup->Measure();
    const int gw = m_pGroup->m_nWidth;
    const int gh = m_pGroup->m_nHeight;
    const int ga = m_pGroup->m_nAscent;
    if (GetStyle() == kUnderlineStyle) {
        m_nWidth = gw + kUnderlineMargin;
        m_nHeight = gh + kUnderlineMargin;
        // The underline style adds its height below the text only, so the baseline stays where the
        // group has it.
        m_nAscent = ga;
    } else {
        // Integer division rounds down to the grid, leaving 211 to 420 twips of room: a group 500
        // wide gives 920 / 210 = 4 steps, a frame of 840.
        m_nWidth = (gw + kBoxMargin) / kBoxGrid * kBoxGrid;
        m_nHeight = (gh + kBoxMargin) / kBoxGrid * kBoxGrid;
        // Half the added height lies above the group, as in SetPosition: a group 300 high gives a
        // frame of 630 and lowers the baseline by 165.
        m_nAscent = ga + (m_nHeight - gh) / 2;
    }
}

// Relies on the sizes from the last Measure, so it must run after it.
void CTextFrameElement::SetPosition(int x, int y) {
    CInlineElement::SetPosition(x, y);
    if (!m_pGroup)
        return;
    if (GetStyle() == kUnderlineStyle)
        m_pGroup->SetPosition(x + kUnderlineInset, y);
    else
        m_pGroup->SetPosition(x + (m_nWidth - m_pGroup->m_nWidth) / 2,
                              y + (m_nHeight - m_pGroup->m_nHeight) / 2);
}

void CTextFrameElement::Draw(CDC* dc, double scale, int dx, int dy, int mode,
                             CTextMeasure* measure) {
    if (!m_pGroup)
        return;
    auto px = [&](int twips) { return TwipsToPixels(dc, scale, twips); };
    // The 2 pixels are added after scaling, so this side inset stays the same at every zoom.
    const int left = px(m_x) + dx + 2;
    const int top = px(GetY()) + dy;
    const int right = px(m_x + m_nWidth) + dx - 2;
    const int bottom = px(GetY() + m_nHeight) + dy;
    const int bevel = std::min(right - left, bottom - top) / 6;
    const int lineLeft = px(m_x + kUnderlineInset) + dx;
    const int lineRight = px(m_x + m_nWidth - kUnderlineInset) + dx;
    // Measure put the lower edge 105 below the group, so the underline runs 27 twips under it.
    const int lineY = px(GetY() + m_nHeight - kUnderlineRise) + dy;
    DrawStyledFrame(dc, GetStyle(), left, top, right, bottom, GetColor(), lineLeft, lineY,
                    lineRight, lineY, bevel);
    m_pGroup->Draw(dc, scale, dx, dy, mode, measure);
}

void CTextFrameElement::ApplyFormat(WORD attribute, const CString& face, WORD size,
                                    BYTE letterItalic, BYTE bold, BYTE italic, BYTE underline,
                                    COLORREF colour) {
    CInlineElement::ApplyFormat(attribute, face, size, letterItalic, bold, italic, underline,
                                colour);
    if (m_pGroup)
        m_pGroup->ApplyFormat(attribute, face, size, letterItalic, bold, italic, underline, colour);
}

CElementBlock* CTextFrameElement::FindBlock(const CTextPosition& position) {
    return m_pGroup ? m_pGroup->FindBlock(position) : nullptr;
}

BOOL CTextFrameElement::HitTest(int x, int y, CTextPosition* out) {
    if (!m_pGroup)
        return FALSE;
    // The nearest position is tried only when no element lies under the point.
    return m_pGroup->HitTestElements(x, y, out) || m_pGroup->HitTestNearest(x, y, out);
}
