// CWebWaitDlg: the small window the control shows, without blocking, while it waits for a web
// page to load on both sides. Its "取消" button rejects it, which ends the wait.
#pragma once

#include "frame/DrawExtDialog.h"

class CWebWaitDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 701;
    explicit CWebWaitDlg(QWidget* parent = nullptr);
};
