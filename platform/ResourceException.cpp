/*
 * Gives callers a single function that throws CResourceException by value.
 */
#include "platform/ResourceException.h"

void AfxThrowResourceException() {
    throw CResourceException();
}
