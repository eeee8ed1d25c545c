// The Word document (.doc) import: libwv parses the file (OLE2 container, file information
// block, piece table, properties, lists, fields, pictures and drawn objects) and reports it in
// document order; the front end turns what it reports into calls of the import sink. Word's
// units arrive as the sink expects them: twips, half-points, per mille.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

class CIkoDoc;

#include <cstddef>
#include <vector>

// The Word import in two steps, so that nothing of the import is set up while the parser runs.
// ParseWordDocument: libwv parses the file in a child process, which writes what it finds as
// Word records (convert/WordRecords.h); a document that makes libwv fail, run too long or use
// too much memory costs only that process. While the child parses, the document's control goes
// on drawing in a nested loop of its own that holds back clicks, keys and received commands.
// FALSE with a message when the document cannot be read, and without one when the control
// closes meanwhile.
BOOL ParseWordDocument(CIkoDoc* document, const CString& path, std::vector<BYTE>* records);
// ImportWordRecords: the records into the sink's open import of the document; an encrypted file
// or one whose records cannot be read is refused with a message saying which (FALSE).
BOOL ImportWordRecords(CIkoDoc* document, const CString& path, const std::vector<BYTE>& records);
// Feeds the parser's records to the sink; FALSE when they are damaged or incomplete or the
// document could not be opened (*encrypted tells whether it was encrypted).
BOOL ReadWordRecords(const BYTE* data, size_t size, BOOL* encrypted);
