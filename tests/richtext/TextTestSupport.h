// Shared fixtures of the rich-text tests: a board document with a page set, and builders that
// turn plain text into blocks of elements.
#pragma once

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "richtext/text/TextBlock.h"

#include <string_view>

namespace vzxtest {

// A document whose IsWordDoc answer can be chosen, with a page set.
class TestDoc : public CIkoDoc {
public:
    explicit TestDoc(bool board = true) : m_board(board) {}
    BOOL IsWordDoc() override { return m_board ? TRUE : FALSE; }
    CPageSet* GetPageSet() override { return &m_pageSet; }

    bool m_board;
    CPageSet m_pageSet;
};

// Appends one element per character: '\n' a paragraph break, '\f' a page break, anything else
// a character element of its class's kind, all in the given format; then, when endMark is
// set, the end-of-text mark.
void AppendText(CElementBlock& block, std::u16string_view text, const CCharFormat& format = {},
                bool endMark = true);
// The name of an element kind ("Letter", "EndOfText"...); null for a code that is no kind.
const char* KindName(WORD kind);
// The kinds of the block's elements by name ("Letter Space EndOfText"; a code that is no
// kind in hex).
std::string Kinds(const CElementBlock& block);

} // namespace vzxtest
