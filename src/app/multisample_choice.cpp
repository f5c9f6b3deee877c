// ChooseMultisampling: the option, the variable, then the renderer.
#include "app/multisample_choice.h"

#include <cctype>
#include <cstring>

namespace {

// Decimal digits only, with a value of 0, 2, 4, 8 or 16 (the values --msaa takes).
bool ParseSamples(const char* text, int* samples) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 8) return false;
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  if (value != 0 && value != 2 && value != 4 && value != 8 && value != 16) return false;
  *samples = value;
  return true;
}

}  // namespace

bool IsSoftwareRenderer(const plat::GlRendererInfo& info) {
  if (!info.ok || info.unaccelerated) return true;
  // Mesa names its software rasterisers so, also under another driver's name ("zink
  // (llvmpipe ...)" draws through lavapipe on the CPU).
  return info.renderer.find("llvmpipe") != std::string::npos ||
         info.renderer.find("softpipe") != std::string::npos;
}

MultisampleChoice ChooseMultisampling(std::optional<int> option, const char* envValue,
                                      const std::function<plat::GlRendererInfo()>& probe,
                                      std::string* warning) {
  if (option) return {*option, "--msaa"};
  if (envValue && *envValue) {
    int samples = 0;
    if (ParseSamples(envValue, &samples)) return {samples, "QUILLFIN_MSAA"};
    *warning =
        std::string("QUILLFIN_MSAA: \"") + envValue + "\" is not one of 0, 2, 4, 8 or 16; ignored";
  }
  return {IsSoftwareRenderer(probe()) ? 0 : kHardwareSamples, ""};
}
