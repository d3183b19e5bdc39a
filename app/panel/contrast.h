// Text against its background, as the WCAG measures it (1:1 to 21:1).
#pragma once

#include <QColor>

constexpr double minimumContrast = 4.5;
double ContrastRatio(const QColor& a, const QColor& b);
