// The help, language and About commands.
#pragma once

#include <string>

class CMainFrame;

void RegisterAppCommands(CMainFrame& frame);

void OnHelpManual(CMainFrame& frame);
void OnHelpVideo(CMainFrame& frame);
void OnLangChinese(CMainFrame& frame);
void OnLangEnglish(CMainFrame& frame);
void OnAppAbout(CMainFrame& frame);

// The operation video beside the executable: the first file named "demo" with any
// extension, or empty when there is none.
std::string FindDemoVideo(const std::string& strDir);
