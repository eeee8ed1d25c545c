// The factories of stored page items: a 16-bit code read from an archive becomes a new, empty
// object of the right class with the parent's document and the parent, ready for its Load.
// An unknown code gives null; callers treat that as a failed load of the whole archive.
#pragma once

#include "platform/Types.h"

#include <memory>

class CBoardItem;
class CBoardObject;
class CShapeItem;

// Page item types other than shapes: 18 picture, 21 table, 48 text box and 50 group.
std::unique_ptr<CBoardItem> CreateBoardItem(WORD type, CBoardObject* parent);
// Shape kinds: each kind family answers for its own codes. Kinds that exist only while they
// are created (polyline, free polygon, star outline, burst) are never stored and have none.
std::unique_ptr<CShapeItem> CreateShape(WORD kind, CBoardObject* parent);
