#ifndef BRENOK_PLATFORM_SETTINGS_PATH_WIN32_H_
#define BRENOK_PLATFORM_SETTINGS_PATH_WIN32_H_

#include <string>

namespace brenok {

// The settings file beside the program `executable_path`: its folder, one
// "\" and "BRENOKIE.ini"; a program at a drive root (C:\brenok.exe) gives
// C:\BRENOKIE.ini.
std::string SettingsFilePathBeside(const std::string& executable_path);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SETTINGS_PATH_WIN32_H_
