// CHpglExport writes the current page of a project as an HP-GL plot file (.plt), one pen
// per tool, for use on other plotters and cutters.
#pragma once

#include <string>

#include "document/TAVIDoc.h"
#include "platform/Types.h"

class CHpglExport
{
public:
    // The plot text of the curves in list order: the curves' own points in units, the
    // tool number as the pen; CR LF at the end only.
    static std::string FormatCurves(const CCurveList& curves);
    // The path written for a chosen one: ".plt" (any letter case) is added unless the path
    // has more than the extension and ends in it.
    static std::string ExportPath(const std::string& strChosen);
    // Writes the current page's loose curves to strPath, replacing the file at once when
    // all is written. FALSE, with a message, when it failed; the file is then unchanged.
    static BOOL ExportPlt(const CTAVIDoc& doc, const std::string& strPath);
    // The export command once a path was chosen: the edit mode ends, every curve of the
    // page comes back to its loose curves (curve order, pieces) and the page is written to
    // ExportPath(strChosen). The caller refreshes the mode buttons and the view.
    static BOOL ExportCurrentPage(CTAVIDoc& doc, const std::string& strChosen);
};
