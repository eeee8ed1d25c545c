// Modules are found in the program's search folders and bring their libraries with them: the
// Word parser's libwv, the PDF writer's libharu, the TIFF reader's libtiff and the JPEG coder's
// libjpeg are not loaded before their module is.
#include "platform/LoadableModule.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

TEST(LoadableModule, FoundModulesBringTheirLibrariesAndFailuresNameTheModule) {
    const struct {
        const char* module;
        const char* symbol;
        const char* library; // loaded with the module
        const char* error;   // a part of the error; null when the entry is found
    } cases[] = {
        {"VornaZxMissing.so", "vzx_get_pdf_writer", nullptr, "VornaZxMissing.so was not found"},
        {kPdfWriterModuleName, "vzx_run_word_parser", "libhpdf", "vzx_run_word_parser"},
        {kPdfWriterModuleName, "vzx_get_pdf_writer", "libhpdf", nullptr},
        {kWordParserModuleName, "vzx_run_word_parser", "libwv-", nullptr},
        {kTiffReaderModuleName, "vzx_read_tiff", "libtiff", nullptr},
        {kJpegCoderModuleName, "vzx_get_jpeg_coder", "libjpeg", nullptr},
    };
    EXPECT_FALSE(Mapped("libhpdf")) << "the program started with the PDF writer's library";
    EXPECT_FALSE(Mapped("libwv-")) << "the program started with the Word parser's library";
    EXPECT_FALSE(Mapped("libtiff")) << "the program started with the TIFF reader's library";
    EXPECT_FALSE(Mapped("libjpeg")) << "the program started with the JPEG coder's library";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.symbol);
        const ModuleEntry loaded = LoadModuleEntry(c.module, c.symbol, "not loaded");
        EXPECT_EQ(loaded.entry == nullptr, c.error != nullptr);
        if (c.error) {
            EXPECT_TRUE(loaded.error.contains(QLatin1String(c.error)))
                << loaded.error.toStdString();
        }
        if (c.library) {
            EXPECT_TRUE(Mapped(c.library));
        }
    }
}
