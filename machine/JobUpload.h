// Hands a prepared job to the machine: announces its record count, sends the records as
// one block and starts the job.
#pragma once

#include <span>

#include "machine/JobRecord.h"

// 0 when the block went out whole (the run command's result is not looked at), -1 when
// the job does not fit the upload buffer, the header was not acknowledged (the user is
// told) or the block did not go out whole. Holds the link session for the whole sequence.
int SendMachineData(std::span<const JobRecord> aRecords);

// Sends the prepared job, g_arrSegments, as above; the list is left as it is, so the same job
// can be sent again.
int SendMachineData();
