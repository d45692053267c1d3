// The values of the text tool: text, start point, writing direction and size index.
#pragma once

#include <string>

class CTextProp
{
public:
    CTextProp();
    virtual ~CTextProp();

    std::string m_strText; // GB2312 and ASCII bytes
    double m_dX = 0.0;     // mm
    double m_dY = 0.0;     // mm
    double m_dAngle = 0.0; // degrees
    int m_nSize = 5;       // 0 to 9
};

extern CTextProp g_TextProp;
