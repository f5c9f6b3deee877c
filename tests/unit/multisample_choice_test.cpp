// ChooseMultisampling: the option before the variable before the renderer, the renderer asked
// only when neither decides, a bad variable named and left aside, and which renderers count as
// software.
#include "app/multisample_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Builds the answer that a probe of the renderer would give. With ok set, the name and the
// driver's unaccelerated flag are what is left to decide; a default-constructed info stands for no
// answer at all.
plat::GlRendererInfo Renderer(const std::string& name, bool unaccelerated = false) {
  plat::GlRendererInfo info;
  info.ok = true;
  info.renderer = name;
  info.unaccelerated = unaccelerated;
  return info;
}

TEST(Multisampling, TheOptionThenTheVariableThenTheRenderer) {
  struct Case {
    std::optional<int> option;
    const char* env;
    bool hardware;
    int samples;
    const char* askedBy;
    bool probed;
  };
  // Rows that take the count from the option or the variable mostly ask for one the renderer would
  // not give: 16 on llvmpipe, where the renderer alone gives 0. "08" must be read as decimal 8,
  // since as octal it would stop at the 0.
  const Case cases[] = {
      {std::nullopt, nullptr, true, 4, "", true},
      {std::nullopt, nullptr, false, 0, "", true},
      {std::nullopt, "", true, 4, "", true},  // set but empty is unset
      {0, nullptr, true, 0, "--msaa", false},
      {16, nullptr, false, 16, "--msaa", false},
      {0, "4", false, 0, "--msaa", false},  // the option wins over the variable
      {std::nullopt, "4", false, 4, "QUILLFIN_MSAA", false},
      {std::nullopt, "0", true, 0, "QUILLFIN_MSAA", false},
      {std::nullopt, "16", false, 16, "QUILLFIN_MSAA", false},
      {std::nullopt, "08", false, 8, "QUILLFIN_MSAA", false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as the checks below sit on the same lines for all rows.
    const std::string what = std::string(c.option ? std::to_string(*c.option) : "no option") +
                             ", QUILLFIN_MSAA " + (c.env ? c.env : "unset") +
                             (c.hardware ? ", hardware" : ", llvmpipe");
    bool probed = false;
    std::string warning;
    const MultisampleChoice choice = ChooseMultisampling(
        c.option, c.env,
        [&] {
          probed = true;
          return Renderer(c.hardware ? "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"
                                     : "llvmpipe (LLVM 15.0.6, 256 bits)");
        },
        &warning);
    EXPECT_EQ(choice.samples, c.samples) << what;
    EXPECT_EQ(choice.askedBy, c.askedBy) << what;
    EXPECT_EQ(probed, c.probed) << what;
    EXPECT_EQ(warning, "") << what;
  }
}

TEST(Multisampling, ABadVariableIsNamedAndLeftAside) {
  // 3 and 32 are plain numbers outside the accepted set; the long row of nines overflows a 32-bit
  // int; the rest carry a sign, a space or letters that a lenient parser would let through as 4 or
  // 0.
  for (const char* env : {"3", "32", "-4", "+4", "4 ", " 4", "four", "4x", "99999999999999999"}) {
    // Both kinds of renderer, to show that the choice falls through to them: 4 samples or 0, with
    // askedBy empty as if the variable were unset.
    for (bool hardware : {false, true}) {
      std::string warning;
      const MultisampleChoice choice = ChooseMultisampling(
          std::nullopt, env,
          [&] {
            return Renderer(hardware ? "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" : "softpipe");
          },
          &warning);
      EXPECT_EQ(choice.samples, hardware ? 4 : 0) << env;
      EXPECT_EQ(choice.askedBy, "") << env;
      EXPECT_EQ(warning, std::string("QUILLFIN_MSAA: \"") + env +
                             "\" is not one of 0, 2, 4, 8 or 16; ignored");
    }
  }
  // llvmpipe alone would give 0, so the 2 can come from nowhere but the option.
  std::string warning;
  EXPECT_EQ(ChooseMultisampling(
                2, "lots", [] { return Renderer("llvmpipe"); }, &warning)
                .samples,
            2);
  EXPECT_EQ(warning, "") << "the option decides; the variable is not even read";
}

TEST(Multisampling, SoftwareRenderers) {
  struct Case {
    plat::GlRendererInfo info;
    bool software;
  };
  // The zink row needs a match inside the name, not just at its start. The radeonsi row is
  // hardware although its name contains "LLVM", so a match on that word would be too wide.
  const Case cases[] = {
      {Renderer("llvmpipe (LLVM 15.0.6, 256 bits)"), true},
      {Renderer("softpipe"), true},
      {Renderer("zink (llvmpipe (LLVM 15.0.6, 256 bits))"), true},  // Vulkan on the CPU
      {Renderer("virgl (some host GPU)", true), true},              // the driver's own word decides
      {plat::GlRendererInfo{}, true},  // no answer: no samples to be had
      {Renderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"), false},
      {Renderer("NVIDIA GeForce GTX 1650/PCIe/SSE2"), false},
      {Renderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftwareRenderer(c.info), c.software) << "\"" << c.info.renderer << "\"";
  }
}

}  // namespace
