/*
 * Defines the single text tool object, g_TextProp, with its defaults.
 */
#include "geometry/TextProp.h"

CTextProp g_TextProp;

CTextProp::CTextProp() = default;

CTextProp::~CTextProp() = default;
