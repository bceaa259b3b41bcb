#pragma once
// An engine whose first asset root is tests/fixtures (before the repository's assets/).
#include "support/EngineFixture.h"

namespace vel::test {

class AssetsTest : public EngineTest {
protected:
    AssetsTest() { engine().AddAssetRoot(VELMORA_TEST_FIXTURES); }
};

}  // namespace vel::test
