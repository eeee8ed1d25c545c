/*
 * Grades how well a sketch fits a rule, from 0 to 1: each condition computes its feature and
 * passes the value to its trapezoid, and the rule keeps the lowest grade. A rule without
 * conditions gives 1.
 */
#include "objects/ink/FuzzyRule.h"

#include <algorithm>
#include <cassert>
#include <cmath>

void CFuzzyTrapezoid::Set(double coreStart, double coreEnd, double leftWidth, double rightWidth) {
    assert(coreStart <= coreEnd && leftWidth >= 0 && rightWidth >= 0);
    m_coreStart = coreStart;
    m_coreEnd = coreEnd;
    m_leftWidth = leftWidth;
    m_rightWidth = rightWidth;
}

double CFuzzyTrapezoid::Membership(double x) const {
    const double s = m_coreStart;
    const double e = m_coreEnd;
    if (std::isnan(x) || x < s - m_leftWidth || x > e + m_rightWidth)
        return 0.0;
    if (x >= s && x <= e)
        return 1.0;
    // The range check above leaves this flank only when its width is above 0, so the division
    // cannot be by zero; the left flank works alike.
    if (x > e)
        return 1.0 - (x - e) / m_rightWidth;
    return (x - s) / m_leftWidth + 1.0;
}

CFuzzyCondition::CFuzzyCondition(std::unique_ptr<CFuzzyTrapezoid> trapezoid, SketchFeature feature)
    : m_trapezoid(std::move(trapezoid)), m_feature(feature) {}

double CFuzzyCondition::Evaluate(CSketch& sketch) const {
    if (!m_trapezoid || !m_feature)
        return 0.0;
    return m_trapezoid->Membership(m_feature(sketch));
}

CFuzzyRule::CFuzzyRule(std::initializer_list<FuzzyConditionSpec> conditions) {
    for (const auto& c : conditions) {
        auto trapezoid = std::make_unique<CFuzzyTrapezoid>();
        // Corners become core and flank widths: 1, 2, 4, 8 give core 2 to 4 and widths 1 and 4, so
        // a value of 6 has membership 0.5.
        trapezoid->Set(c.b, c.c, c.b - c.a, c.d - c.c);
        m_conditions.Add(std::make_unique<CFuzzyCondition>(std::move(trapezoid), c.feature));
    }
}

double CFuzzyRule::Evaluate(CSketch& sketch) const {
    double degree = 1.0;
    for (int i = 0; i < m_conditions.GetCount() && degree > 0; ++i)
        degree = std::min(degree, m_conditions.GetAt(i)->Evaluate(sketch));
    return degree;
}
