// Hands a prepared job to the machine: announces its record count, sends the records as
// one block and starts the job.
#pragma once

#include <span>
#include <string>

#include "machine/JobRecord.h"

// What an upload came to. Each failure has its own code, so that the caller can tell the
// user exactly what went wrong; the upload itself shows nothing.
enum UploadResult : int
{
    UPLOAD_OK = 0,             // the block went out whole and the run command was sent
    UPLOAD_HEADER_FAILED = -1, // the last header try was not acknowledged; nothing more sent
    UPLOAD_TOO_LARGE = -2,     // more records than the upload buffer holds; nothing sent
    UPLOAD_BLOCK_FAILED = -3,  // the records did not go out whole; the job was not started
};

// UPLOAD_OK when the block went out whole (the run command's result is not looked at),
// otherwise the failure. Holds the link session for the whole sequence.
int SendMachineData(std::span<const JobRecord> aRecords);

// Sends the prepared job, g_arrSegments, as above; the list is left as it is, so the same job
// can be sent again.
int SendMachineData();

// The message that tells the user why an upload failed, in the language given; empty for
// UPLOAD_OK.
std::string UploadFailureText(int nResult, int nLanguage);
