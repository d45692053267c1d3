#include "geometry/Settings.h"

CSettings g_Settings;

CSettings::CSettings() = default;

CSettings::~CSettings() = default;
