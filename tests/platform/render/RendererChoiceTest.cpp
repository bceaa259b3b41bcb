/*
 * Checks which renderer is kept for a given choice and GL renderer name, and that choice names
 * convert both ways. Only the automatic choice looks at the name to decide; the explicit ones hold
 * whatever it says.
 */
#include <gtest/gtest.h>

#include "platform/render/RendererChoice.h"

using namespace vel;

TEST(RendererChoice, AutoDropsTheAcceleratedRendererOnlyForASoftwareRasteriser) {
    struct Case {
        const char* glRenderer;
        bool keptOnAuto;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"softpipe", false},
        {"Mesa X11 swrast", false},
        {"LLVMPIPE", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", true},  // LLVM, but a GPU
        {"", true},  // unknown: keep what SDL gave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glRenderer);
        // Matching ignores case, as "LLVMPIPE" shows, and "LLVM" alone is not enough, since GPU
        // drivers mention it too.
        RendererDecision automatic = DecideRenderer(RendererChoice::Auto, c.glRenderer);
        EXPECT_EQ(automatic.keepAccelerated, c.keptOnAuto);
        EXPECT_NE(automatic.reason.find("auto"), std::string::npos) << automatic.reason;
        // The reason must quote the renderer name. An empty name has nothing to quote, so the text
        // has to say that it could not be read.
        if (*c.glRenderer) EXPECT_NE(automatic.reason.find(c.glRenderer), std::string::npos) << automatic.reason;
        else EXPECT_NE(automatic.reason.find("cannot be read"), std::string::npos) << automatic.reason;
        EXPECT_TRUE(DecideRenderer(RendererChoice::Accelerated, c.glRenderer).keepAccelerated) << "asked for: kept";
        EXPECT_FALSE(DecideRenderer(RendererChoice::Software, c.glRenderer).keepAccelerated);
    }
}

TEST(RendererChoice, NamesAreExact) {
    for (RendererChoice choice : {RendererChoice::Auto, RendererChoice::Accelerated, RendererChoice::Software})
        EXPECT_EQ(RendererChoiceFromName(RendererChoiceName(choice)), choice);
    // Case and trailing spaces count: a near miss gives no choice rather than a guess.
    for (const char* bad : {"", "Auto", "gpu", "software ", "opengl"}) EXPECT_FALSE(RendererChoiceFromName(bad)) << bad;
}
