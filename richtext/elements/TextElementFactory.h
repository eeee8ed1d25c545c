// Creation of an empty inline element from its kind, ready for its Load.
#pragma once

#include "platform/Types.h"

#include <memory>

class CBoardObject;
class CInlineElement;

// The element of this kind with the parent's document and the parent; null for a kind that
// has no element class here (0xFF1F and unknown codes).
std::unique_ptr<CInlineElement> CreateTextElement(WORD type, CBoardObject* parent);
