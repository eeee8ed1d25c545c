/*
 * Supplies the common parts of the table dialogs: scaled control places, two buttons and a modal
 * run. The buttons are children of the dialog, which deletes them.
 */
#include "richtext/tables/TableDialogLayout.h"

#include <QDialog>
#include <QPushButton>

namespace TableDialogLayout {

// Multiplying before dividing keeps the fraction until the end: x = 7 gives 42 / 4 = 10 pixels,
// where 6 / 4 taken first would give 7.
QRect Place(int x, int y, int width, int height) {
    constexpr int kCellWidth = 6;
    constexpr int kCellHeight = 13;
    return QRect(x * kCellWidth / 4, y * kCellHeight / 8, width * kCellWidth / 4,
                 height * kCellHeight / 8);
}

QPushButton* AddOkButton(QDialog* dialog, const QRect& place) {
    auto* button = new QPushButton(QString::fromUtf8("确认"), dialog);
    button->setObjectName(QStringLiteral("1"));
    button->setGeometry(place);
    button->setDefault(true);
    return button;
}

QPushButton* AddCancelButton(QDialog* dialog, const QRect& place) {
    auto* button = new QPushButton(QString::fromUtf8("取消"), dialog);
    button->setObjectName(QStringLiteral("2"));
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

int DoModal(QDialog* dialog) {
    return dialog->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

} // namespace TableDialogLayout
