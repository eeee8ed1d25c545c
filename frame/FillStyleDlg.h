// CFillStyleDlg: the fill picker: the colour picker's 64 colours in smaller cells beside eight
// fill-style buttons ("NULL", "SOLID" and the six hatches), each showing a sample of its fill
// in the current colour, the current style's button pressed. The first click ends it: a colour
// cell or a style button changes that one value and gives IDOK, anything else IDCANCEL.
#pragma once

#include "frame/ColorGridDlg.h"

class CFillStyleDlg : public CColorGridDlg {
public:
    static constexpr UINT kTemplateId = 712;
    static constexpr UINT kFirstStyleId = 5242;
    static constexpr int kStyles = 8;

    explicit CFillStyleDlg(QWidget* parent = nullptr);

    // The fill code of style button i (0..7): none 1000, solid 1001, then the hatch codes.
    static int StyleCode(int index);
    CRect ItemRect(UINT id) const override;

    int m_nFillStyle = 1001;

protected:
    void DrawButtons(CDC* dc) override;
    BOOL ClickButtons(const QPoint& point) override;
};
