#include "machine/JobUpload.h"

#include <vector>

#include "geometry/MachineSegment.h"
#include "machine/MyCommu.h"
#include "machine/Protocol.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"

int SendMachineData(std::span<const JobRecord> aRecords)
{
    if (aRecords.size() > static_cast<std::size_t>(kMaxJobRecords))
        return UPLOAD_TOO_LARGE;
    const int n = static_cast<int>(aRecords.size());

    // One session on one connection: a poll between header, block and run would be taken
    // for part of the job, and so would job bytes arriving on a new connection.
    CMyCommu::CUpload upload = g_MyCommu.BeginUpload();

    // The header always goes out five times; only the last answer counts.
    BYTE abyCount[4];
    PutLE32(abyCount, static_cast<std::uint32_t>(n));
    int nResult = -1;
    for (int nTry = 0; nTry < 5; ++nTry)
    {
        BYTE abyReply[1];
        nResult = upload.Transact(CMD_JOB_HEADER, 4, abyCount, 1, abyReply);
        Sleep(1);
    }
    if (nResult != 0)
        return UPLOAD_HEADER_FAILED;

    for (int i = 0; i < n; ++i)
        EncodeJobRecord(aRecords[static_cast<std::size_t>(i)],
                        g_aJobRecords.data() + static_cast<std::size_t>(i) * kJobRecordSize);
    const int nBytes = n * kJobRecordSize;
    if (upload.SendBlock(g_aJobRecords.data(), nBytes) != nBytes)
        return UPLOAD_BLOCK_FAILED;

    upload.SendCmd(CMD_RUN);
    return UPLOAD_OK;
}

int SendMachineData()
{
    // Refused before anything is packed or sent.
    if (g_arrSegments.size() > static_cast<std::size_t>(kMaxJobRecords))
        return UPLOAD_TOO_LARGE;
    std::vector<JobRecord> aRecords;
    aRecords.reserve(g_arrSegments.size());
    for (const MachineSegment& seg : g_arrSegments)
        aRecords.push_back(MakeJobRecord(seg.nX, seg.nY, seg.nSpeed, seg.nLook, seg.cType));
    return SendMachineData(aRecords);
}

std::string UploadFailureText(int nResult, int nLanguage)
{
    switch (nResult)
    {
    case UPLOAD_OK:
        return {};
    case UPLOAD_HEADER_FAILED:
        return ChooseText(nLanguage, "发送命令失败", "Send command failed");
    case UPLOAD_TOO_LARGE:
        return ChooseText(nLanguage, "加工数据超过50000条，无法发送到机器。",
                          "The job has more than 50000 records and cannot be sent to the "
                          "machine.");
    default:
        return ChooseText(nLanguage, "发送加工数据失败，加工未开始。",
                          "Sending the job to the machine failed; the job was not started.");
    }
}
