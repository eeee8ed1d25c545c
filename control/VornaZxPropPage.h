// CVornaZxPropPage: the control's property page. The control has no persistent
// properties, so the page holds only a placeholder text.
#pragma once

#include <QDialog>

class CVornaZxPropPage : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 201;
    explicit CVornaZxPropPage(QWidget* parent = nullptr);
};
