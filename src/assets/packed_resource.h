// Built-in pictures and sound: the folder they are unpacked into, extraction and unpacking.
#pragma once
#include <string>

// The platform folder with a trailing '/', or "" (after an error box) when there is none.
std::string GetWindowsFolder();
// Writes packed resource `id` to folder+name+".ad" and unpacks it; 1 on success, 0 if absent.
int ExtractPackedResource(int id, const std::string& folder, const std::string& name);
// Turns folder+name+".ad" into folder+name+".bmp" (".wav" for "Music").
void UnpackFile(const std::string& folder, const std::string& name);
void DeleteFileAt(const std::string& path);
