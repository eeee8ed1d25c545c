// Golden pictures: a rendered sheet of cells compared pixel for pixel with a small PNG under
// tests/data/. With VZX_WRITE_GOLDEN=1 in the environment the PNG is written instead; do that
// only after checking the rendering by eye.
#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vzxtest {

// Compares image with the golden file `name` (a path under tests/data). A difference is
// reported once per differing cell of cellW by cellH pixels, named by cellName(column, row).
inline void ExpectGoldenImage(const QImage& image, const std::string& name, int cellW, int cellH,
                              const std::function<std::string(int, int)>& cellName) {
    const QString path = QString::fromStdString(TestDataPath(name));
    if (qEnvironmentVariableIntValue("VZX_WRITE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "no golden picture " << path.toStdString();
    golden = golden.convertToFormat(image.format());
    ASSERT_EQ(golden.size(), image.size()) << name;
    for (int row = 0; row < image.height() / cellH; ++row) {
        for (int column = 0; column < image.width() / cellW; ++column) {
            int differing = 0;
            for (int y = row * cellH; y < (row + 1) * cellH; ++y) {
                for (int x = column * cellW; x < (column + 1) * cellW; ++x)
                    differing += image.pixel(x, y) != golden.pixel(x, y);
            }
            EXPECT_EQ(differing, 0) << name << ": " << cellName(column, row);
        }
    }
}

} // namespace vzxtest
