/*
 * Turns dialog units into whole pixels and builds the OK and Cancel buttons, which the dialog owns
 * as their parent.
 */
#include "frame/TableDialogLayout.h"

#include "frame/DrawExtDialog.h"

namespace TableDialogLayout {

QRect Place(int x, int y, int width, int height) {
    constexpr int kCellWidth = 6;
    constexpr int kCellHeight = 13;
    // Multiplying before dividing loses only the final fraction: 299 units across give 1794 / 4 =
    // 448 pixels, and 143 down give 1859 / 8 = 232.
    return QRect(x * kCellWidth / 4, y * kCellHeight / 8, width * kCellWidth / 4,
                 height * kCellHeight / 8);
}

CDrawExtButton2* AddOkButton(QDialog* dialog, const QRect& place) {
    auto* button = new CDrawExtButton2(QString::fromUtf8("确认"), dialog);
    button->setObjectName(QStringLiteral("1"));
    button->setGeometry(place);
    button->setDefault(true);
    return button;
}

CDrawExtButton2* AddCancelButton(QDialog* dialog, const QRect& place) {
    auto* button = new CDrawExtButton2(QString::fromUtf8("取消"), dialog);
    button->setObjectName(QStringLiteral("2"));
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

} // namespace TableDialogLayout
