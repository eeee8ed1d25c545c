#include "platform/Guid.h"

#include <uuid/uuid.h>

CString NewGuidText() {
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return CString(text);
}
