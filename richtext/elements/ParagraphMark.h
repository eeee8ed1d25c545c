// CParagraphMark: the mark that ends a paragraph (0xFF12), a page (0xFF10) or the text of a
// block (0xFF11); it holds the format of the paragraph it ends.
#pragma once

#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParaFormat.h"

class CParagraphMark : public CInlineElement {
public:
    // kind: kElemPageBreak, kElemEndOfText or kElemParagraph.
    CParagraphMark(CIkoDoc* document, CBoardObject* parent, WORD kind);
    ~CParagraphMark() override;

    void Load(CArchive& ar, int schema) override;
    // Full and clipboard records are written in one go.
    void Store(CArchive& ar, int schema) override;
    void StoreWithKind(CArchive& ar, int schema) override;
    const CString* GetMarkName() const override { return &m_strMarkName; }
    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;
    // The device pixels Draw covers with the mark's picture at this scale and offset (empty
    // when it has none), whatever the mode.
    CRect GetPictureRect(CDC* dc, double scale, int dx, int dy) const;
    // The mark's picture stands on the baseline whatever the font's size: it reaches higher
    // than a box of a small font.
    int GetPaintedTop() const override;
    // The height (twips) of the mark's picture: nothing an element draws reaches further
    // above its line.
    static int PictureHeight();
    // Likewise it may be wider than the font's mark: after a line that fills its text, it hangs
    // past the text's right edge.
    int GetPaintedRight() const override;
    void Measure() override;

    // The stored fields change only through these, which count the change.
    const CString& GetName() const { return m_strMarkName; }
    void SetName(const CString& name) { SetStoredField(m_strMarkName, name); }
    const CParaFormat& GetParaFormat() const { return m_markFormat; }
    void SetParaFormat(const CParaFormat& format) { SetStoredField(m_markFormat, format); }
    // Counts the change and hands out the format for an edit in place, made at once.
    CParaFormat& ChangeParaFormat() {
        CountStoredChange();
        return m_markFormat;
    }

private:
    CString m_strMarkName;
    CParaFormat m_markFormat;
    int m_nReservedFirst = 4;
    int m_nReservedSecond = 1000;

    // The full or clipboard record, after the kind when one is given, in one write.
    template <typename... Kind>
    void StoreRecord(CArchive& ar, const Kind&... kind) const;
};
