// What the three frame dialogs share: the ids of their file buttons, the options of their
// file dialogs, the reading of a block's file with a message when it is refused, and the
// writing of one with a message when it cannot be written.
#pragma once

#include <string>

#include "app/frame/DialogService.h"
#include "geometry/FrameParams.h"

constexpr int kIdSaveFrameFile = 1071;
constexpr int kIdLoadFrameFile = 1072;

// The user files start in the folder of the working files.
CFileDialogOptions FrameFileOptions(const CFileFilter& filter, const std::string& strExt);

void ReportFrameFileNotSaved(const std::string& strPath);
void ReportFrameFileRefused(const std::string& strPath);

// Reads a block's file. One that holds a NaN or an infinity is reported with its path and
// changes nothing; for one that cannot be opened the caller applies its fallback.
template <class B> FrameFileResult LoadFrameFile(B& block, const std::string& strPath)
{
    const FrameFileResult nResult = block.LoadFile(strPath);
    if (nResult == FrameFileResult::NotFinite)
        ReportFrameFileRefused(strPath);
    return nResult;
}

// Writes the block's file; a file that cannot be written is reported with its path.
template <class B> bool SaveFrameFile(const B& block, const std::string& strPath)
{
    if (block.SaveFile(strPath))
        return true;
    ReportFrameFileNotSaved(strPath);
    return false;
}
