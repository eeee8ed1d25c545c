// Shared by the two table dialogs: control places given in dialog units (the dialog font's
// average character width / 4 across, its height / 8 down) and the OK and Cancel buttons.
#pragma once

#include <QRect>

class CDrawExtButton2;
class QDialog;

namespace TableDialogLayout {

// Dialog units to pixels for the dialogs' 8-point face at 96 dpi (6 by 13 pixel cells).
QRect Place(int x, int y, int width, int height);
// OK (id 1, the default button) "确认" and Cancel (id 2) "取消" at their places; Cancel
// ends the dialog, the dialog connects OK to its own handler.
CDrawExtButton2* AddOkButton(QDialog* dialog, const QRect& place);
CDrawExtButton2* AddCancelButton(QDialog* dialog, const QRect& place);

} // namespace TableDialogLayout
