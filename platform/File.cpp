/*
 * Defines the abstract file's virtual destructor once, out of line.
 */
#include "platform/File.h"

CFile::~CFile() = default;
