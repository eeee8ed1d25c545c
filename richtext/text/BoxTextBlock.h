// CBoxTextBlock: a text block laid out into a box of fixed width: the text of a text box
// (type 48), an item's caption (31) and a table cell's text (25). CCaptionTextBlock is the
// caption shown below a page item.
#pragma once

#include "richtext/text/TextBlock.h"

class CBoxTextBlock : public CTextBlock {
public:
    static constexpr WORD typeTableCell = 25;
    static constexpr WORD typeCaption = 31;
    static constexpr WORD typeTextBox = 48;

    // With a box size other than 0 by 0 the block gets its end-of-text mark (the paragraph
    // aligned as given) and is laid out; otherwise it stays empty, ready to be loaded.
    CBoxTextBlock(CIkoDoc* document, CBoardObject* parent, WORD typeCode, int boxWidth,
                  int boxHeight, BYTE alignment);
    ~CBoxTextBlock() override;

    // Box width and height, content height, then the text block record. The owner lays the
    // block out afterwards.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Lays the whole block out into the box width and sets the content height.
    void Layout(int mode) override;

    // The sizes are stored: they change only through these, which count the change.
    int GetBoxWidth() const { return m_nWidthOfBox; }
    int GetBoxHeight() const { return m_nHeightOfBox; }
    void SetBoxSize(int width, int height);
    int GetContentHeight() const { return m_nHeightOfContent; }

private:
    void SetContentHeight(int height) { SetStoredField(m_nHeightOfContent, height); }

    int m_nWidthOfBox;
    int m_nHeightOfBox;
    int m_nHeightOfContent = 0;
};

class CCaptionTextBlock : public CBoxTextBlock {
public:
    // The text in "Times New Roman" 10.5 points, laid out; the caret after it.
    CCaptionTextBlock(CIkoDoc* document, CBoardObject* parent, const CString& text, int boxWidth,
                      int boxHeight, BYTE alignment);
    ~CCaptionTextBlock() override;
};
