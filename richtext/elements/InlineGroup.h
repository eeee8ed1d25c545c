// CInlineGroup: the one-line block of text inside an inline text frame. It is a named block
// of its own, so the caret can enter it; it starts with its group-start mark and ends with its
// end-of-text mark, lays its elements out on one shared baseline and places them as the frame
// is placed.
#pragma once

#include "richtext/text/ElementBlock.h"

class CInlineGroup : public CElementBlock {
public:
    // Frames nested inside groups deeper than this are refused when loading.
    static constexpr int kMaxNesting = 16;
    // The group's width, height and ascent stay within this, so that a frame's room around
    // them never overflows.
    static constexpr int kMaxExtent = 0x3FFFFFFF;

    // parent: the text frame element that owns the group.
    CInlineGroup(CIkoDoc* document, CBoardObject* parent, BYTE level);
    ~CInlineGroup() override;

    // The block's record; a group must start with its group-start mark and end with its
    // end-of-text mark (badClass otherwise, and the group is unchanged).
    void Load(CArchive& ar, int schema) override;
    // Measures the elements and lays them out as one line; the group's width, height and
    // ascent follow (an empty group keeps half a font height of width to be clicked into).
    void Measure() override;
    // Places the group with its top-left at (x, y) and its elements along its baseline.
    void SetPosition(int x, int y) override;

    // Appends a new group-start mark and end-of-text mark in the format.
    void InitEmpty(const CCharFormat& format);
    // Measures every element; runs of CJK opening or closing marks are compressed.
    void MeasureElements();
    // How many groups enclose an element whose block is block (0 for a top-level block).
    static int GetNestingDepth(const CElementBlock* block);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_x = 0;
    int m_y = 0;
    int m_nAscent = 0;
};
