/*
 * Keeps text in a box of stored width and height and measures the content's height by laying it
 * out at the box width. A new block gets its end mark, caret and anchor before the first layout,
 * which does nothing on an empty block. Storing writes the box fields ahead of the base text, and
 * loading must read them in that order. The caption variant adds a font and initial text.
 */
#include "richtext/text/BoxTextBlock.h"

#include "platform/Archive.h"
#include "richtext/elements/ParagraphMark.h"

CBoxTextBlock::CBoxTextBlock(CIkoDoc* document, CBoardObject* parent, WORD typeCode, int boxWidth,
                             int boxHeight, BYTE alignment)
    : CTextBlock(document, parent), m_nWidthOfBox(boxWidth), m_nHeightOfBox(boxHeight) {
    m_nType = typeCode;
    ChangeParaFormat().m_nAlign = alignment;
    ChangeParaFormat().m_nLineSpacing = 1;
    // With both sizes zero the block stays without mark, caret or layout; one nonzero size is
    // enough to get them.
    if (boxWidth == 0 && boxHeight == 0)
        return;
    auto mark = std::make_unique<CParagraphMark>(document, this, kElemEndOfText);
    mark->ChangeParaFormat().m_nAlign = alignment;
    mark->ChangeParaFormat().m_nLineSpacing = 1;
    mark->SetFormat(GetCharFormat());
    Add(std::move(mark));
    ChangeCaret() = CTextPosition(0, GetName());
    SetAnchor(GetCaret());
    CBoxTextBlock::Layout(0);
}

CBoxTextBlock::~CBoxTextBlock() = default;

void CBoxTextBlock::Load(CArchive& ar, int schema) {
    int boxWidth = 0;
    int boxHeight = 0;
    int contentHeight = 0;
    ar >> boxWidth >> boxHeight >> contentHeight;
    CTextBlock::Load(ar, schema);
    SetBoxSize(boxWidth, boxHeight);
    SetContentHeight(contentHeight);
}

void CBoxTextBlock::Store(CArchive& ar, int schema) {
    ar.WritePacked(m_nWidthOfBox, m_nHeightOfBox, m_nHeightOfContent);
    CTextBlock::Store(ar, schema);
}

void CBoxTextBlock::SetBoxSize(int width, int height) {
    SetStoredField(m_nWidthOfBox, width);
    SetStoredField(m_nHeightOfBox, height);
}

void CBoxTextBlock::Layout(int) {
    if (GetCount() > 0)
        SetContentHeight(LayoutBox(GetBoxWidth()));
}

CCaptionTextBlock::CCaptionTextBlock(CIkoDoc* document, CBoardObject* parent, const CString& text,
                                     int boxWidth, int boxHeight, BYTE alignment)
    : CBoxTextBlock(document, parent, typeCaption, boxWidth, boxHeight, alignment) {
    // Face and size are set first because the insertion below is given this format.
    ChangeCharFormat().m_strFace = u"Times New Roman";
    ChangeCharFormat().m_nSize = 210;
    InsertText(text.GetString(), GetCharFormat(), u"SimSun", u"Times New Roman");
}

CCaptionTextBlock::~CCaptionTextBlock() = default;
