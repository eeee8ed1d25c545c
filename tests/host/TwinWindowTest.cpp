// The twin window's bar shows its Chinese texts exactly as the application font shows them.
#include "host/TwinWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

QImage Pixels(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The widget's pixels against those of a widget of the same kind, text and size in the
// application font.
template <class Widget>
void ExpectLooksAsInTheApplicationFont(Widget* widget) {
    Widget plain;
    plain.setText(widget->text());
    plain.resize(widget->size());
    EXPECT_EQ(widget->sizeHint(), plain.sizeHint());
    EXPECT_TRUE(Pixels(widget) == Pixels(&plain));
}

} // namespace

TEST(TwinWindow, BarTextsLookAsInTheApplicationFont) {
    CTwinWindow window;
    window.show();
    auto* status = window.findChild<QLabel*>();
    auto* pass = window.findChild<QPushButton*>();
    ASSERT_TRUE(status && pass);
    for (const QString& text : {QStringLiteral("操作权：左边"), QStringLiteral("操作权：右边"),
                                QStringLiteral("操作权：无")}) {
        SCOPED_TRACE(text.toStdString());
        status->setText(text);
        ExpectLooksAsInTheApplicationFont(status);
    }
    ExpectLooksAsInTheApplicationFont(pass);
}
