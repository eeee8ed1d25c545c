// The operations of a random session, as data: one row per kind of thing a person can do on
// the side that holds the operating right, with its weight, the command types it makes the
// control send, and a generator of its twin script statements. A new command joins every random
// session through a row here; the host tests fail while a command type that the factory builds
// has no row that produces it and is not listed as one nothing sends.
#pragma once

#include "protocol/CommandTypes.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class CRandomDraw;

struct RandomOperation {
    const char* name;
    int weight;
    std::vector<CommandType> produces;
    // The statements of one operation (a gesture may take several); may update the draw's idea
    // of the session (who holds the right).
    QStringList (*draw)(CRandomDraw& draw);
};

const std::vector<RandomOperation>& RandomOperations();

// The picture files the insert-picture operations name, relative to the session's folder; the
// session writes them there (pictures of this size, any content) before it runs a script.
struct RandomPicture {
    const char* name;
    int width;
    int height;
};
const std::vector<RandomPicture>& RandomPictures();

// The text file the long-page operation opens, written beside the scripts like the pictures.
struct RandomDocument;
const RandomDocument& RandomLongText();

// The web pages the web-page operations open, served from the folder "web" of the session's
// folder (the session writes them there): a tall page with a link to another at its top left.
struct RandomWebPage {
    const char* name;
    const char* title;
    const char* link;
    int bandCount;
    QByteArray Html() const;
};
const std::vector<RandomWebPage>& RandomWebPages();

// Command types the factory builds although no action of a person sends them (yet), each with
// the reason; a random session that carries one of them fails, so a new sender moves it to a
// row.
struct UnsentCommandType {
    CommandType type;
    const char* reason;
};
const std::vector<UnsentCommandType>& UnsentCommandTypes();

// The operations of a session of count operations drawn from seed: the first grants the
// operating right to the left side, the rest are drawn by weight. Test hook: the operation at
// plantAt (when it is one) drags out a text box on the side with the right and types into it;
// the relay drops the typed text's command, so that it runs on one side only.
std::vector<QStringList> DrawOperations(uint64_t seed, int count, int plantAt = -1);
