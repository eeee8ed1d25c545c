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
            character->SetCode(code);
            element = std::move(character);
        }
        element->SetFormat(format);
        block.Add(std::move(element));
    }
    if (endMark) {
        auto mark = std::make_unique<CParagraphMark>(doc, &block, kElemEndOfText);
        mark->SetFormat(format);
        block.Add(std::move(mark));
    }
}

const char* KindName(WORD kind) {
    switch (kind) {
    case kElemPageBreak:
        return "PageBreak";
    case kElemEndOfText:
        return "EndOfText";
    case kElemParagraph:
        return "Paragraph";
    case kElemSpace:
        return "Space";
    case kElemLetter:
        return "Letter";
    case kElemClosing:
        return "Closing";
    case kElemOpening:
        return "Opening";
    case kElemDigit:
        return "Digit";
    case kElemFullStop:
        return "FullStop";
    case kElemUnused19:
        return "Unused19";
    case kElemCjk:
        return "Cjk";
    case kElemCjkPercent:
        return "CjkPercent";
    case kElemCjkCurrency:
        return "CjkCurrency";
    case kElemCjkOpening:
        return "CjkOpening";
    case kElemCjkClosing:
        return "CjkClosing";
    case kElemPinyin:
        return "Pinyin";
    case kElemSymbol:
        return "Symbol";
    case kElemSymbolFace:
        return "SymbolFace";
    case kElemUnitSign:
        return "UnitSign";
    case kElemUnused24:
        return "Unused24";
    case kElemGroupStart:
        return "GroupStart";
    case kElemDateField:
        return "DateField";
    case kElemPicture:
        return "Picture";
    case kElemTextFrame:
        return "TextFrame";
    default:
        return nullptr;
    }
}

std::string Kinds(const CElementBlock& block) {
    std::string out;
    for (int i = 0; i < block.GetCount(); ++i) {
        if (i)
            out += ' ';
        const WORD kind = block.GetElement(i)->GetKind();
        if (const char* name = KindName(kind)) {
            out += name;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%04X", kind);
            out += buffer;
        }
    }
    return out;
}

} // namespace vzxtest
