// The message boxes of the program as Qt dialogs.
#pragma once

#include <string>

#include "platform/Types.h"

// Installs the dialog as the message hook. Messages from other threads than the
// user-interface thread are not shown as dialogs: they go to stderr with the cautious answer.
void InstallQtMessageBox();

// The dialog itself: buttons and icon by nType, the answer as an ID* value; an empty
// caption shows the program's name.
int ShowQtMessageBox(const std::string& strText, UINT nType, const std::string& strCaption = {});
