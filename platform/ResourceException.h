// Raised when a drawing object (pen, brush, bitmap) cannot be made.
#pragma once

#include "platform/Exception.h"

class CResourceException : public CException {
public:
    const char* what() const noexcept override { return "drawing resource cannot be created"; }
};

[[noreturn]] void AfxThrowResourceException();
