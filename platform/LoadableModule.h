// Modules of ours that a program loads only when it first needs them (the browser engine, the
// Word parser, the PDF writer, the TIFF reader, the JPEG coder), so that no program loads their
// libraries at its start. Each lies beside the control library, whose run path ($ORIGIN) names
// their folder; the programs of the build tree name it on theirs.
#pragma once

#include <QString>

// The file names of the Word parser (convert/WordParser.h), the PDF writer (convert/PdfWriter.h),
// the TIFF reader (objects/pictures/TiffReader.h) and the JPEG coder
// (objects/pictures/codecs/JpegCoder.h); the browser engine's is in WebBrowser.h.
// The installer writes each module beside the control library.
inline constexpr char kWordParserModuleName[] = "VornaZxWord.so";
inline constexpr char kPdfWriterModuleName[] = "VornaZxPdf.so";
inline constexpr char kTiffReaderModuleName[] = "VornaZxTiff.so";
inline constexpr char kJpegCoderModuleName[] = "VornaZxJpeg.so";

struct ModuleEntry {
    void* entry = nullptr; // the module's entry point; null when the module could not be loaded
    QString error;         // why not
};

// The C function symbol of the module fileName, from the first folder the dynamic loader
// searches for the library or program this code is part of that holds the module. The module
// stays loaded to the end of the process. A module that cannot be loaded is reported as a
// warning: what then cannot be done (unavailable), and why.
ModuleEntry LoadModuleEntry(const char* fileName, const char* symbol, const char* unavailable);
