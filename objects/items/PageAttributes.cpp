/*
 * Keeps a page set's editing state and moves it to and from an archive. Formats flow in from the
 * block that becomes active, so they follow the text being edited. The active block is only
 * borrowed, while the tracker is owned and deleted here. SetActiveText counts a change on the old
 * and the new block, RestoreActiveText on the new one alone and DropActiveText on the old one
 * alone.
 */
#include "objects/items/PageAttributes.h"

#include "objects/boxes/TextBoxItem.h"
#include "objects/items/CreateTracker.h"
#include "richtext/text/TableCell.h"
#include "richtext/text/TextBlock.h"

#include <cmath>

// Middle alignment, scale 1.0 and divisor 1 lie within the ranges Load checks, so an untouched
// page set can be stored and read back.
CPageAttributes::CPageAttributes()
    : m_bMouseDown(0), m_nHitCode(0), m_pHitObject(nullptr), m_strLatinFace(u"Times New Roman"),
      m_strEastAsianFace(u"SimSun"), m_nVAlign(valignMiddle), m_pTracker(nullptr), m_nGridLine(0),
      m_dScale(1.0), m_nScrollDivisor(1), m_szPasteOffset(200, 200), m_pActiveText(nullptr) {}

CPageAttributes::~CPageAttributes() {
    DeleteTracker();
}

void CPageAttributes::Load(CArchive& ar, int schema) {
    if (schema != 2)
        return;
    // Read into locals first: a bad value or a read that throws leaves before the first member is
    // assigned.
    CCharFormat charFormat;
    CParaFormat paraFormat;
    CCellPos start;
    CCellPos end;
    BYTE vAlign = 0;
    double scale = 0;
    CPoint scroll;
    int divisor = 0;
    CString lastCopyId;
    CSize pasteOffset;
    charFormat.Load(ar, schema);
    paraFormat.Load(ar, schema);
    start.Load(ar);
    end.Load(ar);
    ar >> vAlign >> scale >> scroll.x >> scroll.y >> divisor >> lastCopyId >> pasteOffset.cx >>
        pasteOffset.cy;
    const bool alignOk = vAlign == valignTop || vAlign == valignMiddle || vAlign == valignBottom;
    // Infinity and NaN both slip past the scale <= 0 test, hence the isfinite beside it.
    if (!alignOk || !std::isfinite(scale) || scale <= 0 || divisor < 1)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_charFormat = charFormat;
    m_paraFormat = paraFormat;
    m_cellStart = start;
    m_cellEnd = end;
    m_nVAlign = vAlign;
    m_dScale = scale;
    m_ptScroll = scroll;
    m_nScrollDivisor = divisor;
    m_strLastCopyId = lastCopyId;
    m_szPasteOffset = pasteOffset;
}

void CPageAttributes::Store(CArchive& ar, int schema) const {
    if (schema != 2)
        return;
    m_charFormat.Store(ar, schema);
    m_paraFormat.Store(ar, schema);
    m_cellStart.Store(ar);
    m_cellEnd.Store(ar);
    ar << m_nVAlign << m_dScale << m_ptScroll.x << m_ptScroll.y << m_nScrollDivisor
       << m_strLastCopyId << m_szPasteOffset.cx << m_szPasteOffset.cy;
}

void CPageAttributes::SetActiveText(CTextBlock* block) {
    // Choosing the block that is already active counts nothing, yet its formats are still copied
    // again below.
    if (m_pActiveText != block) {
        if (m_pActiveText)
            m_pActiveText->CountStoredChange();
        m_pActiveText = block;
        if (block)
            block->CountStoredChange();
    }
    // Without a block the page keeps the formats it last had.
    if (!block)
        return;
    block->ForgetStoredPart();
    CopyActiveTextFormats();
}

void CPageAttributes::RestoreActiveText(CTextBlock* block) {
    if (m_pActiveText == block)
        return;
    m_pActiveText = block;
    if (block)
        block->CountStoredChange();
}

void CPageAttributes::DropActiveText() {
    if (!m_pActiveText)
        return;
    m_pActiveText->CountStoredChange();
    m_pActiveText = nullptr;
}

void CPageAttributes::CancelCreate() {
    DeleteTracker();
}

BOOL CPageAttributes::IsCreating(WORD type) const {
    // The null test must come first, since TrackerItemType dereferences the tracker.
    return m_pTracker != nullptr && TrackerItemType() == type;
}

void CPageAttributes::SetTracker(std::unique_ptr<CCreateTracker> tracker) {
    DeleteTracker();
    m_pTracker = tracker.release();
}

void CPageAttributes::DeleteTracker() {
    delete m_pTracker;
    m_pTracker = nullptr;
}

WORD CPageAttributes::TrackerItemType() const {
    const CBoardItem* item = m_pTracker->GetItem();
    return item ? item->GetType() : 0;
}

// The block's current formats become the page's; a text box's text or a table cell also brings
// its vertical alignment.
void CPageAttributes::CopyActiveTextFormats() {
    // Needs an active block; SetActiveText calls this only after its null check.
    m_charFormat = m_pActiveText->GetCharFormat();
    m_paraFormat = m_pActiveText->GetParaFormat();
    if (const CTextBoxItem* box = TextBoxOf(m_pActiveText))
        m_nVAlign = box->GetVAlign();
    else if (m_pActiveText->GetType() == CBoxTextBlock::typeTableCell)
        m_nVAlign = static_cast<CTableCell*>(m_pActiveText)->m_nVAlign;
}
