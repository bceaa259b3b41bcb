// Libraries opened when first needed: what is resolved, what is said when something is missing,
// and that the game's optional libraries are not mapped before their first use.
#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/audio/MixerDevice.h"
#include "platform/core/SharedLibrary.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/PngFile.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

// RTLD_NOLOAD makes dlopen return a handle only if the library is already in the process, so
// asking does not map it. A successful call still adds a reference, which dlclose gives back;
// otherwise the question itself would keep the library mapped.
bool Mapped(const char* file) {
    void* handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(SharedLibrary, ResolvesFunctionsAndNamesWhatIsMissing) {
    using Version = const char* (*)();
    struct Case {
        const char* file;
        const char* function;
        std::string error;  // empty when it resolves
    };
    const Case cases[] = {
        {"libz.so.1", "zlibVersion", ""},
        {"libz.so.1", "velmoraNoSuchFunction", "libz.so.1 lacks velmoraNoSuchFunction"},
        {"libvelmora-no-such-library.so.1", "zlibVersion", "libvelmora-no-such-library.so.1 cannot be loaded: "},
    };
    for (const Case& c : cases) {
        SharedLibrary library(c.file);
        Version version = nullptr;
        library.Resolve(c.function, version);
        EXPECT_EQ(library.ok(), c.error.empty()) << c.file << " " << c.function;
        // Compares only the beginning, because the text after "cannot be loaded: " comes from the
        // system. For a function that resolves, the expected text is empty and this line checks
        // nothing; ok() decides there.
        EXPECT_EQ(library.error().substr(0, c.error.size()), c.error);
        if (c.error.empty()) {
            ASSERT_NE(version, nullptr);
            // Calling through the pointer shows that it leads to the real function, not merely
            // that it is set.
            EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
        } else {
            EXPECT_EQ(version, nullptr) << "a missing function leaves the pointer alone";
        }
    }
}

TEST(SharedLibrary, TheMixerAndImageLibrariesAreMappedByTheirFirstUseOnly) {
    struct Case {
        const char* file;
        void (*firstUse)();
    };
    const Case cases[] = {
        {"libSDL2_mixer-2.0.so.0", [] { EXPECT_NE(MixerDevice::Open(), nullptr); }},
        {"libSDL2_image-2.0.so.0",
         [] {
             std::string error;
             PixelBuffer pixels(4, 4);
             EXPECT_TRUE(SavePngFile(test::OutputPath("SharedLibraryTest.png").string(), pixels, error)) << error;
         }},
    };
    for (const Case& c : cases) {
        // Mapping holds for the whole process, so an earlier test that used the library fails this
        // case too. The first use is then skipped, as it could no longer show what mapped the
        // file.
        if (Mapped(c.file)) {
            ADD_FAILURE() << c.file << " is mapped before anything used it";
            continue;
        }
        c.firstUse();
        EXPECT_TRUE(Mapped(c.file)) << c.file;
    }
}

}  // namespace
}  // namespace vel
