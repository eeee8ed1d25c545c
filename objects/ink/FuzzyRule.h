// Fuzzy rules of the shape classifiers: trapezoid membership functions over sketch features,
// combined by taking the smallest membership.
#pragma once

#include "objects/ink/CursorList.h"
#include "objects/ink/SketchFeatures.h"

#include <initializer_list>
#include <memory>

// Membership 0 below a and above d, 1 from b to c, linear on the flanks; 1e30 stands for an
// open end.
class CFuzzyTrapezoid {
public:
    void Set(double coreStart, double coreEnd, double leftWidth, double rightWidth);
    double Membership(double x) const;

private:
    double m_coreStart = 0.0;
    double m_coreEnd = 0.0;
    double m_leftWidth = 0.0;
    double m_rightWidth = 0.0;
};

class CFuzzyCondition {
public:
    CFuzzyCondition(std::unique_ptr<CFuzzyTrapezoid> trapezoid, SketchFeature feature);
    double Evaluate(CSketch& sketch) const;

private:
    std::unique_ptr<CFuzzyTrapezoid> m_trapezoid;
    SketchFeature m_feature;
};

// One condition as the rule tables give it: a feature and the trapezoid corners a <= b <= c <= d.
struct FuzzyConditionSpec {
    SketchFeature feature;
    double a, b, c, d;
};

class CFuzzyRule {
public:
    CFuzzyRule(std::initializer_list<FuzzyConditionSpec> conditions);
    // The smallest membership of the conditions, in order; stops at the first 0, so later
    // features are not computed.
    double Evaluate(CSketch& sketch) const;

private:
    CCursorList<std::unique_ptr<CFuzzyCondition>> m_conditions;
};
