/*
 * Hands the document to the base page set and adds nothing more.
 */
#include "documents/pageset/HtmlPageSet.h"

CHtmlPageSet::CHtmlPageSet(CIkoDoc* document) : CPageSet(document) {}

CHtmlPageSet::~CHtmlPageSet() = default;
