#include "richtext/text/BoxTextBlock.h"

#include "platform/Archive.h"
#include "richtext/elements/ParagraphMark.h"

CBoxTextBlock::CBoxTextBlock(CIkoDoc* document, CBoardObject* parent, WORD typeCode, int boxWidth,
                             int boxHeight, BYTE alignment)
    : CTextBlock(document, parent), m_nBoxWidth(boxWidth), m_nBoxHeight(boxHeight) {
    m_nType = typeCode;
    m_paraFormat.m_nAlign = alignment;
    m_paraFormat.m_nLineSpacing = 1;
    if (boxWidth == 0 && boxHeight == 0)
        return;
    auto mark = std::make_unique<CParagraphMark>(document, this, kElemEndOfText);
    mark->m_paraFormat.m_nAlign = alignment;
    mark->m_paraFormat.m_nLineSpacing = 1;
    mark->m_format = m_charFormat;
    Add(std::move(mark));
    m_caret = CTextPosition(0, m_strName);
    m_anchor = m_caret;
    CBoxTextBlock::Layout(0);
}

CBoxTextBlock::~CBoxTextBlock() = default;

void CBoxTextBlock::Load(CArchive& ar, int schema) {
    int boxWidth = 0;
    int boxHeight = 0;
    int contentHeight = 0;
    ar >> boxWidth >> boxHeight >> contentHeight;
    CTextBlock::Load(ar, schema);
    m_nBoxWidth = boxWidth;
    m_nBoxHeight = boxHeight;
    m_nContentHeight = contentHeight;
}

void CBoxTextBlock::Store(CArchive& ar, int schema) {
    ar.WritePacked(m_nBoxWidth, m_nBoxHeight, m_nContentHeight);
    CTextBlock::Store(ar, schema);
}

void CBoxTextBlock::Layout(int) {
    if (GetCount() > 0)
        m_nContentHeight = LayoutBox(m_nBoxWidth);
}

CCaptionTextBlock::CCaptionTextBlock(CIkoDoc* document, CBoardObject* parent, const CString& text,
                                     int boxWidth, int boxHeight, BYTE alignment)
    : CBoxTextBlock(document, parent, typeCaption, boxWidth, boxHeight, alignment) {
    m_charFormat.m_strFace = u"Times New Roman";
    m_charFormat.m_nSize = 210;
    InsertText(text.GetString(), m_charFormat, u"SimSun", u"Times New Roman");
}

CCaptionTextBlock::~CCaptionTextBlock() = default;
