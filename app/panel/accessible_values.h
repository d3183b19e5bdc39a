// Sliders, knobs and scroll bars read as the operator sees their value ("35 %", "1000 Hz"),
// not as their raw position.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// From now on `control` (a QAbstractSlider) gives `text()` as its accessible value, and as the
// start of its description.
void DescribeValue(QWidget* control, std::function<QString()> text);
// The text a control registered with DescribeValue gives now; empty for others.
QString DescribedValue(const QWidget* control);
