/*
 * Paints a gallery cell and starts the insertion it stands for. The kind set by the constructor
 * decides both: a shape cell draws from its image list and sends its command to the document's
 * main frame, while a symbol cell draws its character in its own font and hands face and code to
 * the page set.
 */
#include "frame/GraphItem.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "frame/GalleryImageList.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FontSelector.h"
#include "platform/DC.h"

namespace {

constexpr COLORREF kSelectedFrame = 0x008080;
constexpr COLORREF kFrame = 0xF0DCD0;
constexpr COLORREF kInside = 0xFFFFFF;

} // namespace

CGraphItem::CGraphItem(int commandId, CGalleryImageList* images, int imageIndex)
    : m_nKind(kindShape), m_nCommandId(commandId), m_pImageList(images), m_nImageIndex(imageIndex) {
}

CGraphItem::CGraphItem(const CString& face, WORD code, WORD kind)
    : m_nKind(kind), m_strFace(face), m_nCode(code) {}

CGraphItem::~CGraphItem() = default;

void CGraphItem::Draw(CDC* dc, const CRect& rect, BOOL selected) {
    dc->FillSolidRect(&rect, selected ? kSelectedFrame : kFrame);
    CRect inside = rect;
    // The 2 pixel frame leaves 32 by 32 of a 36 pixel cell, the size of a gallery picture.
    inside.DeflateRect(2, 2);
    dc->FillSolidRect(&inside, kInside);
    if (m_nKind == kindShape) {
        if (m_pImageList)
            m_pImageList->Images().Draw(dc, m_nImageIndex, inside.TopLeft(), ILD_NORMAL);
        return;
    }
    LOGFONT lf;
    lf.lfHeight = inside.Width() - 4;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; i < m_strFace.GetLength() && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = m_strFace[i];
    CFontSelector font(dc, lf);
    const char16_t text[1] = {static_cast<char16_t>(m_nCode)};
    const CSize size = dc->GetTextExtent(text, 1);
    // Half of the space left over goes before the character: 20 wide in 32 starts 6 in.
    dc->TextOut(inside.left + (inside.Width() - size.cx) / 2,
                inside.top + (inside.Height() - size.cy) / 2, text, 1);
    font.Restore(dc);
}

void CGraphItem::Activate(CIkoDoc* document) {
    if (!document)
        return;
    CIkoMain* frame = document->GetMainFrame();
    if (m_nKind == kindShape && frame) {
        frame->OnCommand(static_cast<UINT>(m_nCommandId));
        return;
    }
    // A shape cell whose document has no frame gets here too and does nothing.
    if (CPageSet* pageSet = m_nKind == kindSymbol ? document->GetPageSet() : nullptr)
        pageSet->BeginInsertSymbol(m_strFace, m_nCode);
}
