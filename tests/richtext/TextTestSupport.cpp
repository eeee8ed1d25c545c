#include "TextTestSupport.h"

#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/ParagraphMark.h"

#include <cstdio>

namespace vzxtest {

void AppendText(CElementBlock& block, std::u16string_view text, const CCharFormat& format,
                bool endMark) {
    CIkoDoc* doc = block.GetDocument();
    for (char16_t ch : text) {
        std::unique_ptr<CInlineElement> element;
        if (ch == u'\n' || ch == u'\f') {
            element = std::make_unique<CParagraphMark>(
                doc, &block, ch == u'\n' ? kElemParagraph : kElemPageBreak);
        } else {
            auto character = std::make_unique<CCharElement>(doc, &block);
            const WORD code = ch;
            int fontClass = 0;
            WORD kind = 0;
            ClassifyChar(&code, &fontClass, &kind);
            character->SetKind(kind);
            character->m_nCode = code;
            element = std::move(character);
        }
        element->m_format = format;
        block.Add(std::move(element));
    }
    if (endMark) {
        auto mark = std::make_unique<CParagraphMark>(doc, &block, kElemEndOfText);
        mark->m_format = format;
        block.Add(std::move(mark));
    }
}

std::string Kinds(const CElementBlock& block) {
    std::string out;
    for (int i = 0; i < block.GetCount(); ++i) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%s%02X", i ? " " : "",
                      block.GetElement(i)->GetKind() & 0xFF);
        out += buffer;
    }
    return out;
}

} // namespace vzxtest
