/*
 * Implements what rich-text elements share: storing and changing the format, font measures, and
 * the vertical position. An element's top is its own value plus the shift of the run it belongs
 * to, so leaving a run has to fold that shift in first. Load and Store use the document's format
 * table in schema 1 and the whole format record in schemas 2 and 3. The drawing, export, hit-test
 * and caret methods are defaults that do nothing or decline.
 */
#include "richtext/elements/InlineElement.h"

#include "documents/document/IkoDoc.h"
#include "platform/Archive.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/FontMetrics.h"
#include "richtext/elements/FormatTable.h"
#include "richtext/text/ElementBlock.h"

CInlineElement::CInlineElement(CIkoDoc* document, CBoardObject* parent)
    : CBoardObject(document, parent) {}

CInlineElement::~CInlineElement() {
    // Without this the run would go on counting a member that no longer exists.
    LeaveShiftRun();
}

void CInlineElement::LeaveShiftRun() {
    if (m_pShiftRun)
        m_pShiftRun->whole = false;
    LeaveShiftRunWhole();
}

// Adds the shift to both stored tops, so GetY and GetLineTop return the same values before and
// after. Runs must be allocated with new, as the last member deletes its run.
void CInlineElement::LeaveShiftRunWhole() {
    ShiftRun* run = m_pShiftRun;
    if (!run)
        return;
    m_yUnshifted += run->dy;
    m_nLineTopUnshifted += run->dy;
    m_pShiftRun = nullptr;
    if (--run->members == 0)
        delete run;
}

// Stores the tops less the run's shift: a top of 1000 moved by 50 into a run with dy 80 is stored
// as 970, and GetY gives 1050. The run must not be the element's own, which leaving may delete.
void CInlineElement::ShiftDownInto(ShiftRun* run, int dy) {
    LeaveShiftRun();
    m_yUnshifted += dy - run->dy;
    m_nLineTopUnshifted += dy - run->dy;
    m_pShiftRun = run;
    if (run->members++ == 0)
        run->first = this;
}

void CInlineElement::Load(CArchive& ar, int schema) {
    if (schema == 1) {
        if (GetDocument()) {
            GetDocument()->GetFormatTable()->LoadIndex(ar, ChangeFormat());
        } else {
            // The index is still consumed, so that the next read starts at the right place.
            int index = 0;
            ar >> index;
        }
    } else if (schema == 2 || schema == 3) {
        ChangeFormat().Load(ar, schema);
    }
}

void CInlineElement::Store(CArchive& ar, int schema) {
    if (schema == 1) {
        if (GetDocument())
            GetDocument()->GetFormatTable()->StoreIndex(ar, GetFormat());
        else
            ar << 0;
    } else if (schema == 2 || schema == 3) {
        GetFormat().Store(ar, schema);
    }
}

// Load does not read the kind back; the caller has to take it from the archive first.
void CInlineElement::StoreWithKind(CArchive& ar, int schema) {
    ar << GetKind();
    Store(ar, schema);
}

void CInlineElement::RegisterFormats(int) {
    if (GetDocument())
        GetDocument()->GetFormatTable()->AddUnique(GetFormat());
}

void CInlineElement::MarkImagesUsed(int) {}

void CInlineElement::WriteHtml(CHtmlWriter*, int*) {}

void CInlineElement::WriteRtf(CRtfContext&) {}

void CInlineElement::Draw(CDC*, double, int, int, int, CTextMeasure*) {}

void CInlineElement::Measure() {}

void CInlineElement::SetPosition(int x, int y) {
    m_x = x;
    SetY(y);
}

namespace {

// Whether an element of this kind takes the face: Latin characters take Latin faces, CJK
// characters Chinese faces, pinyin letters and symbols keep theirs, everything else takes any.
bool TakesFace(WORD kind, const CString& face) {
    if (kind >= kElemLetter && kind <= kElemFullStop)
        return !IsChineseFont(face);
    if (kind >= kElemCjk && kind <= kElemCjkClosing)
        return IsChineseFont(face);
    // Pinyin and symbol kinds refuse a new face, as their codes depend on the one they have.
    if (kind >= kElemPinyin && kind <= kElemUnused24)
        return false;
    return true;
}

} // namespace

void CInlineElement::ApplyFormat(WORD attribute, const CString& face, WORD size, BYTE letterItalic,
                                 BYTE bold, BYTE italic, BYTE underline, COLORREF colour) {
    switch (attribute) {
    case 1:
        // A refused face does not reach ChangeFormat, so it does not renew the stored stamp.
        if (TakesFace(GetKind(), face))
            ChangeFormat().m_strFace = face;
        break;
    case 2:
        ChangeFormat().m_nSize = size;
        break;
    case 3:
        ChangeFormat().m_bLetterItalic = letterItalic;
        break;
    case 4:
        ChangeFormat().m_bBold = bold;
        break;
    case 5:
        ChangeFormat().m_bItalic = italic;
        break;
    case 6:
        ChangeFormat().m_nUnderline = underline;
        break;
    case 7:
        ChangeFormat().m_crColor = colour;
        break;
    default:
        break;
    }
}

CElementBlock* CInlineElement::FindBlock(const CTextPosition&) {
    return nullptr;
}

BOOL CInlineElement::HitTest(int, int, CTextPosition*) {
    return FALSE;
}

BOOL CInlineElement::HandleDblClk() {
    return FALSE;
}

BOOL CInlineElement::OfferCaretLeft(CTextPosition*, CElementBlock*) {
    return FALSE;
}
BOOL CInlineElement::OfferCaretRight(CTextPosition*, CElementBlock*) {
    return FALSE;
}
BOOL CInlineElement::OfferCaretUp(CTextPosition*, CElementBlock*) {
    return FALSE;
}
BOOL CInlineElement::OfferCaretDown(CTextPosition*, CElementBlock*) {
    return FALSE;
}

CElementBlock* CInlineElement::GetBlock() const {
    CBoardObject* parent = GetParentObject();
    return parent ? parent->AsElementBlock() : nullptr;
}

int CInlineElement::GetScaledFontSize() const {
    const CElementBlock* block = GetBlock();
    return ScaleFontSize(block ? block->GetLevel() : 0);
}

// Integer division truncates: 210 gives 140 at level 2 and 105 at level 3, and 315 at level 3
// gives 157.
int CInlineElement::ScaleFontSize(int level) const {
    const int size = GetFormat().m_nSize;
    if (level == 2)
        return 2 * size / 3;
    if (level == 3)
        return size / 2;
    return size;
}

// Character kinds from letters on use their format's face, CJK included; spaces, marks and
// compound elements use Times New Roman. The space is measured only to get the font's height and
// ascent, and its width is dropped.
void CInlineElement::GetFontMetrics(int* height, int* ascent) const {
    const WORD kind = GetKind();
    const bool ownFace = kind >= kElemLetter && kind <= kElemUnused24 && kind != kElemUnused19;
    const CString face = ownFace ? GetFormat().m_strFace : CString(u"Times New Roman");
    int width = 0;
    MeasureCharWithFont(u' ', face, GetScaledFontSize(), GetFormat().m_bBold, GetFormat().m_bItalic,
                        GetFormat().m_nUnderline, &width, height, ascent);
}

int CInlineElement::GetFontHeight() const {
    int height = 0;
    int ascent = 0;
    GetFontMetrics(&height, &ascent);
    return height;
}

CRect CInlineElement::GetRect() const {
    return CRect(m_x, GetY(), m_x + m_nWidth, GetY() + m_nHeight);
}

// Horizontally the middle of the element's box, vertically the middle of its line, so elements of
// different heights on a line share one centre height.
CPoint CInlineElement::GetCenter() const {
    return CPoint(m_x + m_nWidth / 2, GetLineTop() + m_nLineHeight / 2);
}

// Only the corner counts: an element that starts left of the rectangle and reaches into it is not
// included.
BOOL CInlineElement::IsTopLeftInRect(const CRect& rect) const {
    return rect.PtInRect(CPoint(m_x, GetY()));
}
