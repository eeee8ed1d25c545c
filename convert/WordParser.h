// The Word parser: libwv walks the document and its callbacks write what they report as Word
// records (WordRecords.h) into a file descriptor. It runs in a child process of its own (see
// ParseWordDocument), so that a document that makes libwv fail cannot harm the control: the
// import reads the records as hostile bytes.
//
// The parser is a module of its own (platform/LoadableModule.h), loaded with the first Word
// document, so that only a program that reads one loads libwv, libgsf and GLib.
#pragma once

// The module's one entry point, a C function of this name: reads the file into memory, confines
// the process (ConfineProcess: nothing but its memory and fd), parses and writes the records to
// fd, ending with the end record; the child's exit status (0 when the records are complete, 1
// when it could not be confined or could not write).
using VzxRunWordParser = int (*)(const char* path, int fd);
inline constexpr char kRunWordParserSymbol[] = "vzx_run_word_parser";
