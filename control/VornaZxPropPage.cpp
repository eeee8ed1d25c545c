/*
 * Builds a dialog with a single label; Qt's parent ownership deletes the label and layout with it.
 */
#include "control/VornaZxPropPage.h"

#include <QLabel>
#include <QVBoxLayout>

CVornaZxPropPage::CVornaZxPropPage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("此控件没有可设置的属性。"), this));
}
