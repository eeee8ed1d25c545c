// The start-up benchmarks' reference window: a label above a button, as a plain Qt widgets
// program's first window would hold.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

inline void AddLabelAndButton(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("A label")));
    layout->addWidget(new QPushButton(QStringLiteral("A button")));
}
