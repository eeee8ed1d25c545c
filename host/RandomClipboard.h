// The random sessions' clipboard operations: what the side with the operating right selects,
// cuts or copies and pastes, and what other programs put on the clipboard before it pastes;
// with the files the session writes beside its scripts for them.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

class CRandomDraw;

// A selection (text by shift with the arrow keys, or items by a ctrl rubber band), copied or
// cut, and usually pasted.
QStringList ClipboardEdit(CRandomDraw& draw);
// Text, code page 936 text, an RTF document, a picture or a metafile from another program,
// pasted.
QStringList ForeignPaste(CRandomDraw& draw);

struct RandomDocument {
    const char* name;
    QByteArray (*bytes)();
};
const std::vector<RandomDocument>& RandomDocuments();
