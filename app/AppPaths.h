// The program's paths, and the files start-up writes from its own resources: the two
// stroke-font files and the licence texts that travel with them.
#pragma once

#include <string>

// Fills the path members of g_Settings: the executable and its folder, and the files the
// program writes in the per-user folder. Writes each stroke-font file (with its licence
// text) that is missing there; returns the paths that could not be written.
std::string InitPaths();

// Writes the embedded resource (a Qt resource path) to strPath atomically; false when the
// resource does not exist or the file cannot be written.
bool ExtractResourceToFile(const std::string& strResource, const std::string& strPath);
