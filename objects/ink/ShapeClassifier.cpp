/*
 * Scores a sketch against each known shape and prepares the clean figure's points for those that
 * match. Classify runs every classifier in turn: the main rule gives a degree, a degree other than
 * 0 makes the classifier compute its points, and the open and closed rules then decide whether the
 * degree is reduced. Accepted classifiers go into a list that points into the set, so the set must
 * outlive the list. The points stay inside the classifiers, and a later Classify can overwrite
 * them, so a caller reads its figure first.
 */
#include "objects/ink/ShapeClassifier.h"

#include "objects/ink/Sketch.h"

#include <algorithm>

namespace {

// Large enough to stand for no upper limit in a condition.
constexpr double kOpen = 1e30;

std::unique_ptr<CFuzzyRule> Rule(std::initializer_list<FuzzyConditionSpec> conditions) {
    return std::make_unique<CFuzzyRule>(conditions);
}

// A stroke that closes on itself walks about its hull's perimeter once.
std::unique_ptr<CFuzzyRule> BaseClosedRule() {
    return Rule({{StrokeToHullPerimeter, 0.83, 0.93, kOpen, kOpen}});
}

std::unique_ptr<CFuzzyRule> BaseOpenRule() {
    // The pair 0.83, 0.93 that ends this range begins the closed rule's, so the two meet there;
    // change them together.
    return Rule({{StrokeToHullPerimeter, 0.2, 0.3, 0.83, 0.93},
                 {HullPerimeterPerStroke, 5, 10, kOpen, kOpen}});
}

} // namespace

CShapeClassifier::CShapeClassifier(std::unique_ptr<CFuzzyRule> mainRule,
                                   std::unique_ptr<CFuzzyRule> openRule,
                                   std::unique_ptr<CFuzzyRule> closedRule)
    : m_mainRule(std::move(mainRule)), m_openRule(std::move(openRule)),
      m_closedRule(std::move(closedRule)) {}

CShapeClassifier::CShapeClassifier(std::unique_ptr<CFuzzyRule> mainRule)
    : CShapeClassifier(std::move(mainRule), BaseOpenRule(), BaseClosedRule()) {}

// A main degree of 0 returns before ComputePoints, so the classifier then still holds the points
// of an earlier sketch. A main degree of 0.8 stays 0.8 when the closed rule gives anything but 0;
// otherwise an open rule of 0.5 brings it to 0.4.
double CShapeClassifier::GetDegree(CSketch& sketch) {
    m_degree = m_mainRule->Evaluate(sketch);
    if (m_degree == 0)
        return 0.0;
    ComputePoints(sketch);
    if (m_closedRule->Evaluate(sketch) != 0)
        return m_degree;
    m_degree *= m_openRule->Evaluate(sketch);
    return m_degree;
}

// Replaces the base pair 0.83, 0.93 with 0.4, 0.45, since a straight stroke never walks round its
// hull as a closed figure does.
CLineClassifier::CLineClassifier()
    : CShapeClassifier(Rule({{RectangleAspect, 0, 0, 0.06, 0.08}}),
                       Rule({{StrokeToHullPerimeter, 0, 0, 0.4, 0.45},
                             {HullPerimeterPerStroke, 5, 10, kOpen, kOpen}}),
                       Rule({{StrokeToHullPerimeter, 0.4, 0.45, kOpen, kOpen}})) {}

void CLineClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
}

CTriangleClassifier::CTriangleClassifier()
    : CShapeClassifier(Rule({{TriangleToHullArea, 0.67, 0.77, 1.0, 1.0},
                             {TriangleToHullPerimeter, 0.95, 0.98, 1.0, 1.0},
                             {InnerPoints, 0, 0, 1.0, 1.0},
                             {HullToRectanglePerimeter, 0.78, 0.8, 0.89, 0.945},
                             {TriangleToQuadArea, 0.81, 0.87, 1.0, 1.0}})) {}

void CTriangleClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
    // The triangle always comes with at least four vertices, even from a tiny hull, so indexes 0
    // to 2 exist.
    CSketchPolygon& t = sketch.GetLargestTriangle();
    for (int i = 0; i < 3; ++i)
        m_vertices[i] = t.GetAt(i);
}

CRectangleClassifier::CRectangleClassifier()
    : CShapeClassifier(Rule({{HullToRectangleArea, 0.75, 0.85, 1.0, 1.0},
                             {QuadToRectangleArea, 0.72, 0.78, 1.0, 1.0},
                             {InnerPoints, 0, 0, 1.0, 1.0}})) {}

void CRectangleClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
    CSketchPolygon& r = sketch.GetEnclosingRectangle();
    for (int i = 0; i < 4; ++i)
        m_corners[i] = r.GetAt(i);
}

CCircleClassifier::CCircleClassifier()
    : CShapeClassifier(Rule({{HullThinness, 12.5, 12.5, 13.2, 13.5}, {InnerPoints, 0, 0, 0, 0}})) {}

void CCircleClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
    CSketchPolygon& box = sketch.GetBoundingBox();
    // Relies on the box starting at its smallest x and y and going along the width first.
    const CSketchPoint& v0 = box.GetAt(0);
    const double w = SketchDistance(v0, box.GetAt(1));
    const double h = SketchDistance(box.GetAt(1), box.GetAt(2));
    // A quarter of width plus height is half the mean side: a box of 100 by 110 gives 52.5, cut to
    // 52.
    m_radius = static_cast<int>((w + h) * 0.25);
    m_centre = {static_cast<int>(v0.x + w * 0.5), static_cast<int>(v0.y + h * 0.5)};
}

// The thinness pair 13.2, 13.5 is also where the circle's range ends, so moving one without the
// other opens a gap or an overlap.
CEllipseClassifier::CEllipseClassifier()
    : CShapeClassifier(Rule({{HullThinness, 13.2, 13.5, 19.0, 30.0},
                             {QuadToHullArea, 0.6, 0.65, 0.71, 0.78},
                             {InnerPoints, 0, 0, 0, 0}})) {}

void CEllipseClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
    CSketchPolygon& r = sketch.GetEnclosingRectangle();
    m_polygon = MakeEllipsePolygon(r.GetAt(0), r.GetAt(1), r.GetAt(2), r.GetAt(3));
}

CDiamondClassifier::CDiamondClassifier()
    : CShapeClassifier(Rule({{QuadToHullArea, 0.78, 0.85, 1.0, 1.0},
                             {HullThinness, 14.5, 15.5, 21.5, 26.0},
                             {QuadToRectangleArea, 0.52, 0.56, 0.72, 0.78},
                             {TriangleToQuadArea, 0.5, 0.53, 0.62, 0.7},
                             {InnerPoints, 0, 0, 1.0, 1.0}})) {}

// Stores no corners: the recognizer takes the diamond from the stroke's own extent.
void CDiamondClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
}

CUnknownClassifier::CUnknownClassifier() : CShapeClassifier(Rule({})) {}

// Classify calls this directly and not through GetDegree, so the degree is set here and the empty
// rule is not evaluated.
void CUnknownClassifier::ComputePoints(CSketch& sketch) {
    m_sketch = &sketch;
    m_degree = 1.0;
}

// The order matters for ties: of two shapes with equal degrees, the one added later here is listed
// first.
CShapeClassifierSet::CShapeClassifierSet(double cut) : m_cut(cut) {
    m_classifiers.Add(std::make_unique<CLineClassifier>());
    m_classifiers.Add(std::make_unique<CTriangleClassifier>());
    m_classifiers.Add(std::make_unique<CRectangleClassifier>());
    m_classifiers.Add(std::make_unique<CCircleClassifier>());
    m_classifiers.Add(std::make_unique<CEllipseClassifier>());
    m_classifiers.Add(std::make_unique<CDiamondClassifier>());
}

std::unique_ptr<CShapeCandidateList> CShapeClassifierSet::Classify(CSketch& sketch) {
    for (int i = 0; i < m_classifiers.GetCount(); ++i)
        m_classifiers.GetAt(i)->ResetDegree();
    auto candidates = std::make_unique<CShapeCandidateList>();
    for (int i = 0; i < m_classifiers.GetCount(); ++i) {
        CShapeClassifier* classifier = m_classifiers.GetAt(i).get();
        const double degree = classifier->GetDegree(sketch);
        // The key falls as the degree rises, 0.8 giving 0.2, and the limit of 1.0 keeps it from
        // going negative.
        if (degree > m_cut)
            candidates->Insert(classifier, 1.0 - std::min(degree, 1.0));
    }
    if (candidates->GetCount() == 0) {
        m_unknown.ComputePoints(sketch);
        candidates->Insert(&m_unknown, 1.0);
    }
    return candidates;
}
