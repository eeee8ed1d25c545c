// The messenger's activity entry for the board: the text of MSGRP2P.XML, and how it joins an
// existing file of that name that lists other activities too.
#pragma once

#include <QByteArray>

// The entry as its own file: ASCII, CR LF between lines, none after the last.
QByteArray ActivityEntryFile();

// The file to write when one already exists. A file whose root element holds several
// activities' <Entry> elements keeps everything but this activity's entry (the one with
// <EntryID>7</EntryID>), which takes its place, or is added at the end of the root when there
// was none; the rest stays byte for byte. Any other file (a single entry, one that is not
// well-formed XML, not UTF-8) is replaced by ActivityEntryFile() whole.
QByteArray MergeActivityEntry(const QByteArray& existing);
