// Shared by the two table dialogs: control places given in dialog units (the dialog font's
// average character width / 4 across, its height / 8 down), the OK and Cancel buttons, and
// running a dialog modally with the OK/Cancel result.
#pragma once

#include "platform/Types.h"

#include <QRect>

class QDialog;
class QPushButton;

namespace TableDialogLayout {

// Dialog units to pixels for the dialogs' 8-point face at 96 dpi (6 by 13 pixel cells).
QRect Place(int x, int y, int width, int height);
// OK (id 1, the default button) "确认" and Cancel (id 2) "取消" at their places; Cancel
// ends the dialog, the dialog connects OK to its own handler.
QPushButton* AddOkButton(QDialog* dialog, const QRect& place);
QPushButton* AddCancelButton(QDialog* dialog, const QRect& place);
// Runs the dialog modally: IDOK when accepted, else IDCANCEL.
int DoModal(QDialog* dialog);

} // namespace TableDialogLayout
