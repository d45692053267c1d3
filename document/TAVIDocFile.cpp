// The project file: the document record, opening and saving.
#include <cstdint>
#include <new>

#include "document/TAVIDoc.h"
#include "geometry/CurvePrefetch.h"
#include "geometry/Settings.h"
#include "platform/Archive.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace
{
const char* const kDefaultExt = ".mprj3";

// Everything a project record holds, read before any of it replaces the document's.
struct CProjectRecord
{
    std::int32_t nCurPage = 0;
    std::int32_t nMode = 0;
    CPieceList arrListPieces;
    std::array<CPieceList, PAGE_COUNT> arrPieces;
    std::array<CCurveList, PAGE_COUNT> arrCurves;
};

void Refuse(const std::string& strReason)
{
    throw CArchiveException(CArchiveException::badValue, strReason);
}

// The rest of the program relies on every curve having a point and a valid tool and on
// every piece having a first curve.
void CheckCurves(const CCurveList& curves)
{
    for (const auto& pCurve : curves)
    {
        if (pCurve->Pts().empty())
            Refuse("curve without points");
        if (pCurve->m_nTool < TOOL_PEN || pCurve->m_nTool > TOOL_DRILL)
            Refuse("curve with tool " + std::to_string(pCurve->m_nTool));
    }
}

void CheckPieces(const CPieceList& pieces)
{
    for (const auto& pPiece : pieces)
    {
        if (pPiece->m_arrCurves.empty())
            Refuse("piece without curves");
        CheckCurves(pPiece->m_arrCurves);
    }
}

void ReadProjectRecord(CArchive& ar, CProjectRecord& rec)
{
    ar >> rec.nCurPage >> rec.nMode;
    if (rec.nCurPage < 0 || rec.nCurPage >= PAGE_COUNT)
        Refuse("page " + std::to_string(rec.nCurPage));
    ar.ReadObjectArray(rec.arrListPieces);
    CheckPieces(rec.arrListPieces);
    for (std::size_t p = 0; p < PAGE_COUNT; ++p)
    {
        ar.ReadObjectArray(rec.arrCurves[p]);
        CheckCurves(rec.arrCurves[p]);
        ar.ReadObjectArray(rec.arrPieces[p]);
        CheckPieces(rec.arrPieces[p]);
    }
    // The record ends with the last page's pieces. Bytes after it mean a count inside was
    // changed: loading would drop the records it no longer counts, and the next save
    // would make the loss permanent.
    if (!ar.IsAtEnd())
        Refuse(std::to_string(ar.BytesLeft()) + " bytes after the last page");
}

// The bytes of a count and of an object tag whose class was described before, as a project
// of fewer than 32 767 objects and classes writes them (the tags of larger ones take four
// bytes more, and the buffer then grows once).
constexpr std::size_t CountBytes(std::size_t n)
{
    return n < 0xFFFF ? 2 : 6;
}
constexpr std::size_t kObjectTagBytes = 2;
// The first object of a class also describes the class: tag, schema, name length, name.
constexpr std::size_t kClassBytes = 2 + 2 + 2 + 6;

std::size_t CurvesBytes(const CCurveList& curves)
{
    // Only the curves themselves are read here, not their points.
    std::size_t n = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        if (i + 8 < curves.size())
            __builtin_prefetch(curves[i + 8].get());
        n += kObjectTagBytes + curves[i]->SerializedBytes();
    }
    return n;
}

std::size_t PiecesBytes(const CPieceList& pieces)
{
    std::size_t n = CountBytes(pieces.size());
    for (const auto& pPiece : pieces)
        n += kObjectTagBytes + 16 + CountBytes(pPiece->m_arrCurves.size()) +
             CurvesBytes(pPiece->m_arrCurves);
    return n;
}

int Language()
{
    return g_Settings.m_nLanguage;
}
} // namespace

void CTAVIDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteRecord(ar);
        return;
    }

    // Curves replace the program-wide tag as they are read; a failed read keeps the old one.
    const std::string strOldTag = g_strTag;
    CProjectRecord rec;
    try
    {
        ReadProjectRecord(ar, rec);
    }
    catch (...)
    {
        g_strTag = strOldTag;
        throw;
    }
    // A save writes the mode word as 0 and the program-wide tag into every curve.
    if (rec.nMode != 0 || !ar.StringsReadAre(g_strTag))
        ar.NoteNotAsStored();
    m_nCurPage = rec.nCurPage;
    m_nMode = rec.nMode;
    // The old contents die with rec.
    m_arrListPieces.swap(rec.arrListPieces);
    m_arrPieces.swap(rec.arrPieces);
    m_arrCurves.swap(rec.arrCurves);
    m_arrSeqCurves.clear();
    // Undo, redo and Open give another document, whatever its pages look like.
    ForgetCompensationAsSet();
}

void CTAVIDoc::WriteRecord(CArchive& ar) const
{
    ar << static_cast<std::int32_t>(m_nCurPage) << std::int32_t{0};
    ar.WriteObjectArray(m_arrListPieces);
    for (int p = 0; p < PAGE_COUNT; ++p)
    {
        const CCurveList& curves = m_arrCurves[static_cast<std::size_t>(p)];
        // Curves waiting in curve-order mode are still part of their page.
        const bool bSeq = p == m_nSeqPage;
        ar.WriteCount(curves.size() + (bSeq ? m_arrSeqCurves.size() : 0));
        for (std::size_t i = 0; i < curves.size(); ++i)
        {
            PrefetchCurveAhead(curves, i);
            ar.WriteObject(curves[i].get());
        }
        if (bSeq)
        {
            for (const auto& pCurve : m_arrSeqCurves)
                ar.WriteObject(pCurve.get());
        }
        ar.WriteObjectArray(m_arrPieces[static_cast<std::size_t>(p)]);
    }
}

std::size_t CTAVIDoc::EstimateRecordBytes() const
{
    std::size_t n = 8 + 2 * kClassBytes + PiecesBytes(m_arrListPieces);
    for (std::size_t p = 0; p < PAGE_COUNT; ++p)
    {
        const bool bSeq = static_cast<int>(p) == m_nSeqPage;
        n += CountBytes(m_arrCurves[p].size() + (bSeq ? m_arrSeqCurves.size() : 0)) +
             CurvesBytes(m_arrCurves[p]) + (bSeq ? CurvesBytes(m_arrSeqCurves) : 0) +
             PiecesBytes(m_arrPieces[p]);
    }
    return n;
}

std::string CTAVIDoc::SaveToBytes(std::size_t nSizeHint) const
{
    CArchive ar;
    // Room for the whole record at once: growing the buffer on the way would copy it
    // several times over.
    ar.Reserve(nSizeHint ? nSizeHint : EstimateRecordBytes());
    // Every curve and piece is owned by exactly one list, so none is written twice.
    ar.SetObjectsWrittenOnce();
    WriteRecord(ar);
    return ar.TakeBuffer();
}

BOOL CTAVIDoc::OnOpenDocument(const std::string& strPath)
{
    const std::string strOpenFailed =
        ChooseText(Language(), "打开文档失败。", "Failed to open document.");
    const std::string strOldTag = g_strTag;
    try
    {
        std::string strBytes;
        if (!ReadWholeFile(strPath, strBytes, kMaxProjectBytes))
        {
            AfxMessageBox(strOpenFailed, MB_OK | MB_ICONERROR);
            return FALSE;
        }
        DeleteContents();
        bool bAsStored = false;
        if (!strBytes.empty())
        {
            try
            {
                CArchive ar(strBytes);
                Serialize(ar);
                bAsStored = ar.IsAsStored();
            }
            catch (const CArchiveException&)
            {
                AfxMessageBox(ChooseText(Language(), "意外的文件格式。", "Unexpected file format."),
                              MB_OK | MB_ICONERROR);
                return FALSE;
            }
        }
        // The undo list starts at the project as opened. A file that is what a save writes
        // is that snapshot already; any other goes before the project is written again, so
        // that the two are never held at once.
        std::string strSnapshot;
        if (bAsStored)
            strSnapshot = std::move(strBytes);
        else
        {
            std::string().swap(strBytes);
            strSnapshot = SaveToBytes();
        }
        StartUndoList(std::move(strSnapshot));
    }
    catch (const std::bad_alloc&)
    {
        // As for a file that does not read: the project read so far goes with the new one
        // the caller starts, and so does its tag.
        g_strTag = strOldTag;
        AfxMessageBox(strOpenFailed, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTAVIDoc::OnSaveDocument(const std::string& strPath)
{
    std::string strError;
    if (!WriteFileAtomic(strPath, SaveToBytes(), &strError))
    {
        AfxMessageBox(ChooseText(Language(), "保存文档失败。", "Failed to save document.") + "\n" +
                          strPath,
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTAVIDoc::OpenDocumentFile(const std::string& strPath)
{
    if (!OnOpenDocument(strPath))
    {
        // No path may keep referring to a file that did not load.
        OnNewDocument();
        return FALSE;
    }
    SetPathName(strPath);
    Notify().AddToRecentFileList(strPath);
    return TRUE;
}

BOOL CTAVIDoc::DoFileSave()
{
    return DoSave(m_strPathName);
}

BOOL CTAVIDoc::DoSave(const std::string& strPath, BOOL bReplace)
{
    std::string strNewPath = strPath;
    if (strNewPath.empty())
    {
        const std::string strSuggested =
            m_strPathName.empty() ? m_strTitle + kDefaultExt : m_strPathName;
        if (!Notify().PromptSavePath(strSuggested, strNewPath) || strNewPath.empty())
            return FALSE;
    }
    if (!OnSaveDocument(strNewPath))
        return FALSE;
    if (bReplace)
    {
        SetPathName(strNewPath);
        Notify().AddToRecentFileList(strNewPath);
    }
    return TRUE;
}
