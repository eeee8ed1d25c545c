/*
 * Turns an element kind into a new inline element owned by the caller, by testing the kinds in
 * turn until one matches. The element is built with the given parent and that parent's document,
 * or with a null document when there is no parent.
 */
#include "richtext/elements/TextElementFactory.h"

#include "richtext/elements/CharElement.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"

std::unique_ptr<CInlineElement> CreateTextElement(WORD type, CBoardObject* parent) {
    CIkoDoc* document = parent ? parent->GetDocument() : nullptr;
    if (IsBreakMark(type))
        return std::make_unique<CParagraphMark>(document, parent, type);
    // One class serves all character kinds, so the kind is set after construction; a break mark
    // gets its kind through the constructor.
    if (IsCharKind(type)) {
        auto element = std::make_unique<CCharElement>(document, parent);
        element->SetKind(type);
        return element;
    }
    if (type == kElemGroupStart)
        return std::make_unique<CGroupStartMark>(document, parent);
    if (type == kElemDateField)
        return std::make_unique<CDateField>(document, parent);
    if (type == kElemPicture)
        return std::make_unique<CPictureElement>(document, parent, CString(), CString());
    if (type == kElemTextFrame)
        return std::make_unique<CTextFrameElement>(document, parent);
    return nullptr;
}
