/*
 * Builds a fixed-size dialog of captions, the product and company names read while it is
 * constructed, a notice, and one default button that ends it with IDOK.
 */
#include "frame/AboutBoxDlg.h"

#include "control/VornaZxModule.h"
#include "frame/TableDialogLayout.h"

#include <QLabel>

using TableDialogLayout::Place;

namespace {

// The dialog becomes the label's parent and so deletes it. An id of 0 leaves the label without an
// object name; another id becomes its decimal text, so kProductName gives "221".
QLabel* AddLabel(QDialog* dialog, const QString& text, const QRect& place, int id = 0) {
    auto* label = new QLabel(text, dialog);
    label->setGeometry(place);
    label->setWordWrap(true);
    if (id)
        label->setObjectName(QString::number(id));
    return label;
}

} // namespace

CAboutBoxDlg::CAboutBoxDlg(QWidget* parent) : CDrawExtDialog(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("关于"));
    setFixedSize(Place(0, 0, 235, 100).size());
    AddLabel(this, QString::fromUtf8("产品名称："), Place(7, 8, 45, 10));
    AddLabel(this, GetProductNameText().ToQString(), Place(55, 8, 170, 10), kProductName);
    AddLabel(this, QString::fromUtf8("公司名称："), Place(7, 24, 45, 10));
    AddLabel(this, GetCompanyNameText().ToQString(), Place(55, 24, 170, 10), kCompanyName);
    AddLabel(this, QString::fromUtf8("重要提示："), Place(7, 40, 45, 10));
    AddLabel(this,
             QString::fromUtf8("只有持有操作权的一方可以编辑页面，另一方同步显示；"
                               "点击“控制切换”可把操作权交给对方。"),
             Place(55, 40, 170, 30));
    auto* ok = new CDrawExtButton2(QString::fromUtf8("确定"), this);
    // The object name is the decimal value of IDOK, in the same manner as the labels' ids.
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(Place(185, 78, 40, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
}
