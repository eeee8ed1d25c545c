// The Word import's fields: the instruction and result of each field are collected between
// its marks (begin 19, separator 20, end 21); a TIME field becomes a date field, a HYPERLINK a
// hyperlink (plain text for a link inside the document). Other fields' results are dropped.
#include "convert/ImportSink.h"
#include "convert/WordImportState.h"
#include "convert/WordImportText.h"

#include <algorithm>
#include <string_view>

namespace {

// Turns field marks and the characters between them into sink calls, one nesting depth at a time.
// CollectFieldText fills a pair of buffers for each depth from 1 to kMaxFieldDepth, through a
// pointer to the one in use. At an end mark HandleFieldCode reads that depth's buffers before the
// depth drops, so an inner field reaches the sink ahead of the field around it and its text stays
// out of the outer buffers.
enum FieldAction { actionNone = 0, actionTime = 1, actionHyperlink = 3 };

// Empty tokens are dropped, and the extra pass at i == text.size() closes the last one. The views
// point into the caller's text, which must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separators) {
    std::vector<std::u16string_view> tokens;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::u16string_view::npos) {
            if (i > start)
                tokens.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

} // namespace

void CWordImport::CollectFieldText(WORD ch) {
    const auto inKept = [this] { return m_nFieldDepth >= 1 && m_nFieldDepth <= kMaxFieldDepth; };
    switch (ch) {
    case 19:
        ++m_nFieldDepth;
        // Cleared first, so that text of a field nested deeper than kMaxFieldDepth is dropped
        // instead of running into the outer field's buffer.
        m_pFieldText = nullptr;
        if (inKept()) {
            FieldBuffers& field = m_fields[static_cast<size_t>(m_nFieldDepth)];
            field.instruction.assign(1, u'\x13');
            field.result.clear();
            field.inResult = false;
            m_pFieldText = &field.instruction;
        }
        return;
    case 20:
        if (inKept()) {
            FieldBuffers& field = m_fields[static_cast<size_t>(m_nFieldDepth)];
            field.inResult = true;
            m_pFieldText = &field.result;
        }
        return;
    case 21:
        // An end mark without a begin is ignored, which keeps the depth from going negative.
        if (m_nFieldDepth <= 0)
            return;
        if (inKept())
            HandleFieldCode(m_nFieldDepth);
        --m_nFieldDepth;
        m_pFieldText = nullptr;
        // Text of the outer field goes on where it stopped: in the result if its separator has
        // passed, else in the instruction.
        if (inKept()) {
            FieldBuffers& outer = m_fields[static_cast<size_t>(m_nFieldDepth)];
            m_pFieldText = outer.inResult ? &outer.result : &outer.instruction;
        }
        return;
    default:
        if (m_pFieldText && static_cast<int>(m_pFieldText->size()) < kFieldBufferLength - 1)
            m_pFieldText->push_back(static_cast<char16_t>(ch));
        return;
    }
}

void CWordImport::HandleFieldCode(int depth) {
    const FieldBuffers& field = m_fields[static_cast<size_t>(depth)];
    if (field.instruction.empty() || field.instruction[0] != u'\x13')
        return;
    const std::u16string_view instruction = std::u16string_view(field.instruction).substr(1);
    const std::vector<std::u16string_view> tokens = Split(instruction, u"\t, ");
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int action = LookupFieldToken(tokens[i]);
        if (action == actionTime) {
            CImportSink::AddDateField();
            return;
        }
        if (action != actionHyperlink)
            continue;
        const CString result(field.result);
        if (i + 1 >= tokens.size()) {
            CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, result);
            return;
        }
        // For HYPERLINK \l "x" the next token is \l, so the result becomes plain text; for
        // HYPERLINK "a.htm" the quotes are cut off and a.htm is the target.
        const std::vector<std::u16string_view> parts = Split(tokens[i + 1], u"\" ");
        const CString target(parts.empty() ? std::u16string_view() : parts.front());
        if (target == u"\\l")
            CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, result);
        else
            CImportSink::AddHyperlink(result, target);
        return;
    }
}
