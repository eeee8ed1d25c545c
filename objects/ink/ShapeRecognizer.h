// CShapeRecognizer: turns a finished freehand stroke into a clean line, triangle, rectangle,
// diamond, circle or ellipse. Points are device pixels.
#pragma once

#include "platform/Types.h"

class CPointList;

class CShapeRecognizer {
public:
    CShapeRecognizer() = default;
    virtual ~CShapeRecognizer() = default;

    // stroke holds at least one point. On TRUE the figure's points were appended to shape;
    // on FALSE shape is untouched and the freehand stroke stays.
    BOOL Recognize(const CPointList& stroke, CPointList& shape);
};
