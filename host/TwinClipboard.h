// The twin host's "clipboard" statement: another program puts something on the desktop's
// clipboard, which both sides of the twin share (as two programs on one desktop do).
//   clipboard text TEXT     the rest of the line as plain (Unicode) text
//   clipboard ansi TEXT     the rest of the line as code page 936 text only
//   clipboard rtf FILE      the file's bytes as RTF
//   clipboard image FILE    the picture file as a bitmap
//   clipboard emf FILE      the file's bytes as an enhanced metafile
//   clipboard clear         nothing on the clipboard
// FILE is relative to the script's folder.
#pragma once

#include <QString>

namespace twin {

// An empty result when the clipboard holds the new content, else what went wrong.
QString PutOnClipboard(const QString& kind, const QString& argument, const QString& folder);

} // namespace twin
