// The shapes of the gallery's insert commands (ids 50001-50184): which class, kind and
// construction value each id builds, and what is set on it after construction. The frame's
// insert commands and the gallery's pictures both build their shapes here.
#pragma once

#include "platform/Types.h"

#include <memory>

class CBoardObject;
class CIkoDoc;
class CShapeItem;

inline constexpr UINT kFirstGalleryShapeId = 50001;
inline constexpr UINT kLastGalleryShapeId = 50184;

// The shape an insert id builds for the document, with parent as its parent; null for an id
// that builds no shape (the gaps between the groups' ranges).
std::unique_ptr<CShapeItem> NewGalleryShape(UINT id, CIkoDoc* document, CBoardObject* parent);
