// The features that the shape classifiers judge a sketch by: ratios of the areas and
// perimeters of its derived polygons, and a point count.
#pragma once

class CSketch;

using SketchFeature = double (*)(CSketch&);

double StrokeToHullPerimeter(CSketch& sketch);
double HullThinness(CSketch& sketch);
double HullPerimeterPerStroke(CSketch& sketch);
double InnerPoints(CSketch& sketch);
double RectangleAspect(CSketch& sketch);
double TriangleToHullArea(CSketch& sketch);
double HullToRectangleArea(CSketch& sketch);
double QuadToHullArea(CSketch& sketch);
double QuadToRectangleArea(CSketch& sketch);
double TriangleToQuadArea(CSketch& sketch);
double TriangleToHullPerimeter(CSketch& sketch);
double HullToRectanglePerimeter(CSketch& sketch);
