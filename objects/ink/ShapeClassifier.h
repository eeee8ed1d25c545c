// The shape classifiers: each judges how well a sketch matches its shape by a fuzzy rule and,
// when it matches, computes the points of the clean figure. CShapeClassifierSet runs them all
// and returns the accepted shapes best first.
#pragma once

#include "objects/ink/CursorList.h"
#include "objects/ink/FuzzyRule.h"
#include "objects/ink/SketchPolygon.h"

#include <memory>

class CSketch;

class CShapeClassifier {
public:
    virtual ~CShapeClassifier() = default;
    virtual const char* GetName() const = 0;
    // The main rule's degree, scaled down for a stroke that does not close on itself; the
    // figure points are computed when the degree is not 0.
    virtual double GetDegree(CSketch& sketch);
    virtual void ComputePoints(CSketch& sketch) = 0;

    double GetLastDegree() const { return m_degree; }
    void ResetDegree() { m_degree = 0.0; }

protected:
    CShapeClassifier(std::unique_ptr<CFuzzyRule> mainRule, std::unique_ptr<CFuzzyRule> openRule,
                     std::unique_ptr<CFuzzyRule> closedRule);
    explicit CShapeClassifier(std::unique_ptr<CFuzzyRule> mainRule);

    CSketch* m_sketch = nullptr;
    std::unique_ptr<CFuzzyRule> m_mainRule;
    double m_degree = 0.0;
    std::unique_ptr<CFuzzyRule> m_openRule;
    std::unique_ptr<CFuzzyRule> m_closedRule;
};

class CLineClassifier : public CShapeClassifier {
public:
    CLineClassifier();
    const char* GetName() const override { return "Line"; }
    void ComputePoints(CSketch& sketch) override;
};

class CTriangleClassifier : public CShapeClassifier {
public:
    CTriangleClassifier();
    const char* GetName() const override { return "Triangle"; }
    void ComputePoints(CSketch& sketch) override;
    const CSketchPoint& GetVertex(int i) const { return m_vertices[i]; }

private:
    CSketchPoint m_vertices[3];
};

class CRectangleClassifier : public CShapeClassifier {
public:
    CRectangleClassifier();
    const char* GetName() const override { return "Rectangle"; }
    void ComputePoints(CSketch& sketch) override;
    const CSketchPoint& GetCorner(int i) const { return m_corners[i]; }

private:
    CSketchPoint m_corners[4];
};

class CCircleClassifier : public CShapeClassifier {
public:
    CCircleClassifier();
    const char* GetName() const override { return "Circle"; }
    void ComputePoints(CSketch& sketch) override;
    int GetRadius() const { return m_radius; }
    const CSketchPoint& GetCentre() const { return m_centre; }

private:
    int m_radius = 0;
    CSketchPoint m_centre;
};

class CEllipseClassifier : public CShapeClassifier {
public:
    CEllipseClassifier();
    const char* GetName() const override { return "Ellipse"; }
    void ComputePoints(CSketch& sketch) override;
    const CSketchPolygon* GetPolygon() const { return m_polygon.get(); }

private:
    std::unique_ptr<CSketchPolygon> m_polygon;
};

class CDiamondClassifier : public CShapeClassifier {
public:
    CDiamondClassifier();
    const char* GetName() const override { return "Diamond"; }
    void ComputePoints(CSketch& sketch) override;
};

class CUnknownClassifier : public CShapeClassifier {
public:
    CUnknownClassifier();
    const char* GetName() const override { return "Unknown"; }
    void ComputePoints(CSketch& sketch) override;
};

// Accepted classifiers keyed by 1 - degree, best first; among equal keys the one inserted last
// comes first. The list refers to the set's classifiers and does not own them.
class CShapeCandidateList {
public:
    CShapeCandidateList() : m_list(true) {}
    void Insert(CShapeClassifier* classifier, double key) { m_list.Insert(classifier, key); }
    int GetCount() const { return m_list.GetCount(); }
    CShapeClassifier* GetAt(int index) const { return m_list.GetAt(index); }
    double GetKey(int index) const { return m_list.GetKey(index); }

private:
    CSortedCursorList<CShapeClassifier*> m_list;
};

class CShapeClassifierSet {
public:
    // Shapes are accepted when their degree is strictly above cut.
    explicit CShapeClassifierSet(double cut);
    // Never empty: "Unknown" stands in when no shape is accepted.
    std::unique_ptr<CShapeCandidateList> Classify(CSketch& sketch);

private:
    CCursorList<std::unique_ptr<CShapeClassifier>> m_classifiers;
    CUnknownClassifier m_unknown;
    double m_cut;
};
