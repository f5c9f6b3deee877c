// GetWindowsFolder, ExtractPackedResource, UnpackFile, DeleteFileAt.
#include "assets/packed_resource.h"

#include <unistd.h>

#include "platform/folders.h"

std::string GetWindowsFolder() { return plat::Folders::PlatformFolder(); }
int ExtractPackedResource(int, const std::string&, const std::string&) { return 0; }
void UnpackFile(const std::string&, const std::string&) {}
void DeleteFileAt(const std::string& path) { unlink(path.c_str()); }
