#include "platform/TextBatch.h"

#include "platform/FontFace.h"

CTextBatch::CTextBatch() = default;

CTextBatch::~CTextBatch() = default;
