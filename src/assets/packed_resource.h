// Built-in pictures and sound: extraction from the executable and unpacking into a folder
// (GetWindowsFolder's, settings/windows_folder.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes packed resource `id` to folder+name+".ad" and unpacks it; 1 on success. 0 when
// there is no such resource, or when either file cannot be written: then no file of ours
// is left behind and one line naming the file goes to standard error.
int ExtractPackedResource(int id, const std::string& folder, const std::string& name);
// Turns folder+name+".ad" into folder+name+".bmp" (".wav" for "Music"); false (with one
// line on standard error and no partial output left) when it cannot.
bool UnpackFile(const std::string& folder, const std::string& name);
void DeleteFileAt(const std::string& path);
// The plain bytes of packed resource `id`, unpacked in memory: the same bytes UnpackFile
// writes. Empty when there is no such resource (or no memory for it).
std::vector<std::uint8_t> UnpackInMemory(int id);
