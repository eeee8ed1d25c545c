// CAboutBoxDlg: the about box "关于": the product's and the maker's names and a short notice on
// how the board is shared.
#pragma once

#include "frame/DrawExtDialog.h"

class CAboutBoxDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 101;
    static constexpr int kCompanyName = 220;
    static constexpr int kProductName = 221;

    explicit CAboutBoxDlg(QWidget* parent);
};
