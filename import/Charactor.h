// One row of a stroke-font index: where a character's shape bytes lie in its font file.
#pragma once

#include "platform/Types.h"

class CCharactor
{
public:
    WORD m_wCode = 0;     // ASCII code, or first GB2312 byte * 256 + second byte
    WORD m_wLen = 0;      // number of shape bytes
    WORD m_wWidth = 0;    // advance in Latin units; 0 for double-byte rows
    DWORD m_dwOffset = 0; // file offset of the shape bytes
};
