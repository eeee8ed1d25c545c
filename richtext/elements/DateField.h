// CDateField: an inline element (kind 0xFF61) that shows today's date in one of nine styles,
// formatted anew whenever it is drawn, measured or read as text. Also the page-number text
// printed below each page of a board document.
#pragma once

#include "richtext/elements/InlineElement.h"

class CDateField : public CInlineElement {
public:
    CDateField(CIkoDoc* document, CBoardObject* parent);
    ~CDateField() override;

    // The common record, then the style (16-bit).
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // The date text into the HTML export (inside the span of the field's format).
    void WriteHtml(CHtmlWriter* writer, int* pictureCounter) override;
    // The date text as one run of characters in the field's format.
    void WriteRtf(CRtfContext& context) override;
    // The date text on its baseline, never italic or underlined by its font.
    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;
    // Width of the date text, height and ascent of the font (one pixel standing for one twip).
    void Measure() override;

    CString GetText() const;

    WORD GetStyle() const { return m_nDateStyle; }
    void SetStyle(WORD style) { SetStoredField(m_nDateStyle, style); }

private:
    WORD m_nDateStyle = 1;
};

// The date in a style: 1 "2005/9/7", 2 "Wednesday, September 7, 2005", 3 "September 7, 2005",
// 4 "2005年9月", 6 "9月7日", 7 "2005.9.7", 8 "2005年9月7日", 9 "7 September 2005", any other
// "2005-9-7". month 1..12, weekday 0 (Sunday)..6.
CString FormatDateOf(int style, int year, int month, int day, int weekday);
// Today's date (local clock) in a style, in a static buffer of 32 characters that the next
// call overwrites.
const char16_t* FormatDate(int style);
// "共 <count> 页·第 <page> 页" in a static buffer of 32 characters; page counts from 1.
const char16_t* FormatPageNumber(int page, int count);
